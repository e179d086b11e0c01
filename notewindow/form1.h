#pragma once

#include "core/formats/noteposition.h"
#include "core/formats/noterecord.h"
#include "core/formats/noteslot.h"
#include "core/formats/settingsrecordfile.h"
#include "framework/form.h"
#include "framework/label.h"
#include "notewindow/notewindowservices.h"

#include <QColor>

#include <cstdint>
#include <map>
#include <optional>

class QLabel;
class QPlainTextEdit;

namespace kivora {

class FormTimer;
class NoteFileWatcher;

}  // namespace kivora

namespace kivora::notewindow {

class PinDrag;

// The note window: one of the three notes on the desktop, translucent until the pointer
// comes over it, dragged by its pin and edited in place.
class Form1 : public Form {
    Q_OBJECT

public:
    explicit Form1(const NoteWindowServices &services);
    ~Form1() override;

    // Set when the load found another note window running; this process is to end.
    bool refusedAsSecondInstance() const { return m_refused; }
    NoteSlot shownSlot() const { return m_shownSlot; }
    bool isInEditMode() const;

    FormTimer *Timer1 = nullptr;
    QPlainTextEdit *Text1 = nullptr;
    Label *Label1 = nullptr;
    Label *Label2 = nullptr;
    Label *Label3 = nullptr;
    Label *Label4 = nullptr;
    Label *Label5 = nullptr;
    Label *Label6 = nullptr;
    Label *Label7 = nullptr;
    QLabel *Image1 = nullptr;

    // The events of the window and its controls, as the window system raises them.
    void onFormMouseMove();
    void onTimer1Timer();
    void onImage1MouseDown(Qt::MouseButtons buttons, const QPoint &globalPos);
    void onImage1DblClick();
    void onNoteLabelClick(NoteSlot slot);
    void onLabel1Click();
    void onLabel7Click();
    void onText1DblClick();
    void onText1KeyUp(int key, Qt::KeyboardModifiers modifiers);
    // A later start for a reminder handed its note over to this window.
    void onReminderNoteHandedOver(NoteSlot slot);
    // The shown note was saved by the manager: shown again, or after editing ends.
    void onNoteSavedElsewhere(NoteSlot slot);

Q_SIGNALS:
    // A save asks for the window to be closed and loaded afresh.
    void reloadRequested();

protected:
    void onLoad() override;
    void placeOnShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void createControls();
    Label *addLabel(const QString &caption, int left, int top, int width, int height);
    bool checkExist();
    void comeToFront();
    void takeReminderHandOver(const SettingsRecordFile &records);
    void showNote(NoteSlot slot);
    void showNoteContent(NoteSlot slot);
    void applyAppearance();
    void markShownLabel(NoteSlot slot);
    void setAlpha(int alpha);
    QPoint screenPosition() const;
    static QPoint resetPlace();
    void storePosition(bool moved);
    void writePosition(const NotePosition &position);
    void saveAndReload();
    void leaveEditMode();
    QString savedAtLine() const;

    NoteWindowServices m_services;
    PinDrag *m_pinDrag = nullptr;
    NoteSlot m_shownSlot = 0;
    // The place as stored in pset.dat (or the reset place), not always where it shows.
    NotePosition m_storedPosition;
    // The note as last loaded, in the note window's own types: whole-point font size.
    NoteRecord m_note;
    std::int16_t m_fontPoints = 0;
    bool m_noteTooLarge = false;  // its file is beyond the size of any note: nothing shown
    bool m_refused = false;
    // The modifiers held as each key of the text box went down, until it comes up.
    std::map<int, Qt::KeyboardModifiers> m_keysHeldAtPress;
    NoteFileWatcher *m_noteWatch = nullptr;
    // The note was saved elsewhere while the user was editing it here.
    bool m_savedElsewhereWhileEditing = false;
    // The user was told that an unreadable place file is not written over.
    bool m_toldPlaceFileKept = false;
};

}  // namespace kivora::notewindow
