/*
 * Shows modal notices and questions and turns the pressed button into an answer. show() resolves
 * the request, then takes the first way that applies: a fixed answer while the program ends, the
 * installed presenter, or a real box with its own event loop. The warnings end in show() too, so
 * the same order holds for them.
 */
#include "framework/msgbox.h"

#include "core/formats/notesizelimit.h"
#include "framework/programend.h"
#include "framework/programinfo.h"
#include "framework/screenplacement.h"

#include <QMessageBox>
#include <QShowEvent>
#include <QTimer>

namespace kivora {
namespace {

// Stands in the middle of the window it belongs to. Placed once its size is final (the
// box sizes itself as it shows) and before it is mapped.
class OwnedMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        // Spontaneous show events come from the window system, such as when a minimised box is
        // restored; centring again then would undo a move by the user.
        if (!event->spontaneous())
            ScreenPlacement::centreOnOwner(this, parentWidget());
    }
};

// Empty until setPresenter() fills it. An empty function tests false in show(), so setting an
// empty one brings the real boxes back.
MsgBox::Presenter &presenter()
{
    static MsgBox::Presenter instance;
    return instance;
}

}  // namespace

MsgBoxRequest MsgBox::request(const QString &text, MsgBoxStyle style, const QString &title)
{
    return {text, style, title.isEmpty() ? ProgramInfo::title() : title};
}

std::unique_ptr<QMessageBox> MsgBox::build(QWidget *parent, const MsgBoxRequest &request)
{
    auto box = std::make_unique<OwnedMessageBox>(parent);
    box->setWindowTitle(request.title);
    box->setText(request.text);
    // Notices name files and folders: their words can be selected and copied.
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    switch (request.style) {
    case MsgBoxStyle::Ok:
        box->setIcon(QMessageBox::NoIcon);
        box->setStandardButtons(QMessageBox::Ok);
        break;
    case MsgBoxStyle::OkInformation:
        box->setIcon(QMessageBox::Information);
        box->setStandardButtons(QMessageBox::Ok);
        break;
    case MsgBoxStyle::OkWarning:
        box->setIcon(QMessageBox::Warning);
        box->setStandardButtons(QMessageBox::Ok);
        break;
    case MsgBoxStyle::YesNoQuestion:
        box->setIcon(QMessageBox::Question);
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    }
    return box;
}

MsgBoxAnswer MsgBox::show(QWidget *parent, const QString &text, MsgBoxStyle style, const QString &title)
{
    const MsgBoxRequest asked = request(text, style, title);
    if (ProgramEnd::ending())  // nobody is asked any more: a question is answered No
        return asked.style == MsgBoxStyle::YesNoQuestion ? MsgBoxAnswer::No : MsgBoxAnswer::Ok;
    if (presenter())
        return presenter()(asked);
    auto box = build(parent, asked);
    const int button = box->exec();
    if (asked.style != MsgBoxStyle::YesNoQuestion)
        return MsgBoxAnswer::Ok;
    // Only Yes counts as consent. A box closed through reject(), as ProgramEnd does with open
    // dialogs, yields another result and so answers No.
    return button == QMessageBox::Yes ? MsgBoxAnswer::Yes : MsgBoxAnswer::No;
}

void MsgBox::setPresenter(Presenter newPresenter)
{
    presenter() = std::move(newPresenter);
}

void MsgBox::warnWriteFailure(QWidget *parent, const QString &what, const WriteResult &result)
{
    show(parent, what + QStringLiteral("\n") + QString::fromStdString(describeWriteFailure(result)),
         MsgBoxStyle::OkWarning, QStringLiteral("注意"));
}

void MsgBox::warnTooLargeNoteSoon(QWidget *parent, const std::filesystem::path &path)
{
    warnSoon(parent, tooLargeNoteNotice(path));
}

void MsgBox::warnSoon(QWidget *parent, const std::string &text)
{
    if (text.empty())
        return;
    const QString shown = QString::fromStdString(text);
    // The parent is also the timer's context: if it is destroyed before the event loop gets here,
    // the notice is dropped and the captured pointer is never used. The text is captured by value
    // because the caller's string may be gone by then.
    QTimer::singleShot(0, parent, [parent, shown] { show(parent, shown, MsgBoxStyle::OkWarning, QStringLiteral("注意")); });
}

}  // namespace kivora
