#pragma once
// Form1: the manager's main window (note editor, menus, tray icon and clock). Its member
// functions live by job: form1.cpp builds the window and starts it, form1editor.cpp the
// editor with save and follow, form1tray.cpp the tray and visibility, form1exit.cpp the
// exit and the session's end.

#include "core/formats/noterecord.h"
#include "core/formats/noteslot.h"
#include "framework/form.h"
#include "manager/mainwindowstate.h"
#include "manager/managerservices.h"
#include "manager/reminderforms.h"
#include "manager/trayicon.h"

#include <QPointer>

#include <cstdint>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QSessionManager;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace kivora {

class NoteFileWatcher;
class FormTimer;
class Label;

}  // namespace kivora

namespace kivora::manager {

class Form2;

class Form1 : public Form {
    Q_OBJECT

public:
    explicit Form1(const ManagerServices &services);
    ~Form1() override;

    static inline const QString kTitle = QStringLiteral("Kivora v2.2");
    static inline const QString kShowWindowCaption = QStringLiteral("显示窗体");
    static inline const QString kHideWindowCaption = QStringLiteral("隐藏窗体");

    std::int16_t editSlot() const { return m_editSlot; }
    const NoteRecord &currentNote() const { return m_note; }
    ReminderForms &reminderForms() { return *m_forms; }
    MainWindowState &state() { return *m_state; }
    Form2 *aboutBox() const;

    QMenuBar *menuBar = nullptr;
    QTreeWidget *TreeView1 = nullptr;
    QPlainTextEdit *Text1 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QLabel *Label2 = nullptr;
    Label *Label1 = nullptr;
    FormTimer *Timer1 = nullptr;
    QList<QIcon> ImageList1;

    QMenu *munfile = nullptr;
    QMenu *munload = nullptr;
    QAction *munpaper1 = nullptr;
    QAction *munpaper2 = nullptr;
    QAction *munpaper3 = nullptr;
    QAction *munsave = nullptr;
    QAction *munexit = nullptr;
    QMenu *munconfig = nullptr;
    QAction *munoption = nullptr;
    QAction *muncolour = nullptr;
    QAction *munfont = nullptr;
    QAction *munautorun = nullptr;
    QAction *munfsorh = nullptr;
    QAction *munpaper = nullptr;
    QMenu *muna = nullptr;
    QAction *munhelp = nullptr;
    QAction *munrm = nullptr;
    QAction *munap = nullptr;
    QMenu *munsys = nullptr;
    QAction *munsysopenCD = nullptr;
    QAction *munsyscloseCD = nullptr;
    QAction *munsysfsorh = nullptr;
    QAction *munsysoption = nullptr;
    QAction *munsysap = nullptr;
    QAction *munsysexit = nullptr;

    void LoadSlot(int slot);
    // Loads a note the user picked (menu or tree), after asking when the editor holds
    // unsaved text.
    void chooseNote(NoteSlot slot);
    // False when the note could not be written; the user has been told why.
    bool SaveNote();
    void HideToTray();
    void ToggleMainWindow();
    // Ends the program when the system asks it to (SIGTERM), whatever forms are open:
    // the save question still comes, the reminder warning does not, since the reminder
    // cannot be kept anyway. Asked again while the questions are open, it is still the
    // one request.
    void endOnRequest();
    // Whether an ending desktop session may end the program; `mayAsk` is false when the
    // session allows no question, and then unsaved text refuses, as it does while the
    // exit questions are already open.
    bool allowSessionEnd(bool mayAsk);
    bool hasUnsavedText() const;
    // Brings the window forward for a second start of the program.
    void bringToFront();

    // The events of the window and its controls.
    void onTrayCallback(int mouseMessage);
    void onTreeView1Click();
    void onColourClick();
    void onFontClick();
    void onTimer1Timer();
    void onLabel1MouseMove();
    void onSettingsClick();
    void onViewNoteClick();
    void onHelpClick();
    void onReadMeClick();
    void onAboutClick();
    void onAutorunClick();
    // The note in the editor was saved by the note window: shown again, after asking
    // when the editor holds unsaved text.
    void onNoteSavedElsewhere(NoteSlot slot);
    // The desktop session is ending: the exit questions run as for a close.
    void onCommitData(QSessionManager &manager);

protected:
    void onLoad() override;
    void onQueryUnload(bool &cancel) override;

private:
    void createControls();
    void createMenus();
    void placeSurface();
    void createTree();
    QAction *addItem(QMenu *menu, const QString &caption, void (Form1::*handler)());
    // False when the program was ended during the splash.
    bool slogo();
    void applyStartRecords();
    void warnOfDamagedFiles();
    void setStatus(const QString &text);
    void showState();
    bool writeNote(bool reportSaved);
    void applyNoteFont();
    bool userAgreesToReplaceEdits();
    bool userAgreesToReplaceEdits(const QString &question);
    void selectTreeNodeOf(NoteSlot slot);
    void hideWindow();
    void showWindow();
    TrayData trayData(const QString &balloon) const;
    void watchForLateTray();
    QString editorText() const;
    // The exit questions; false when the program is to stay.
    bool confirmEnd();

    ManagerServices m_services;
    MainWindowState *m_state = nullptr;
    std::unique_ptr<ReminderForms> m_forms;
    QPointer<Form2> m_aboutBox;
    QWidget *m_surface = nullptr;
    QTimer *m_trayWatch = nullptr;
    int m_trayChecks = 0;
    bool m_askingToFollow = false;
    NoteFileWatcher *m_noteWatch = nullptr;
    std::int16_t m_editSlot = 0;
    NoteRecord m_note;
    // The note's text as the editor showed it after the last load or save.
    QString m_savedEditorText;
};

}  // namespace kivora::manager
