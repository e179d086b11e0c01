#pragma once

#include <functional>

namespace kivora {

// Decides how the program ends, whatever modal forms and message boxes are open.
// A modal show runs an event loop nested in the one that opened it: an end that unloads
// only the main window leaves those loops running, and a button of a dialog left open
// (the settings dialog's Cancel arms the reminder) brings a form back into a program
// that has no window. So the end closes every open dialog and pop-up menu and unloads
// every form; after it no form loads and no modal form or message box opens.
// The questions before an end are asked once: a request to end that comes while they
// are open is the same request. The system's request waits for their answers only while
// a question holds it (one about unsaved text); any other question it closes, and ends.
class ProgramEnd {
public:
    // The questions asked before an end; true when the program may end.
    using Questions = std::function<bool()>;

    // While one lives, a request of the system waits for the questions' answers.
    class Hold {
    public:
        Hold();
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
    };

    // The user asks to leave. False when the program stays: the questions said so, or
    // they are open already and their answers decide.
    static bool requestByUser(const Questions &questions);
    // The system asks the program to end (SIGTERM, a log-out). While the questions are
    // open and held, this only marks them as the system's, so their answers end the
    // program; open and not held, it ends the program at once.
    static void requestBySystem(const Questions &questions);

    static bool running();
    static bool questionsOpen();
    // Whether a question that holds the system's request is open.
    static bool held();
    // Whether the end that is being asked for or made was asked by the system.
    static bool askedBySystem();
    static bool ending();

    // A test's next program starts as a fresh one.
    static void reset();

private:
    static bool ask(bool bySystem, const Questions &questions);
    static void endNow();
};

}  // namespace kivora
