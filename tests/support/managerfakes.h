#pragma once

#include "core/autostart/autostart.h"
#include "framework/msgbox.h"
#include "manager/trayicon.h"
#include "platform/desktop/cdtray.h"
#include "platform/desktop/desktopnotifier.h"
#include "platform/desktop/soundplayer.h"

#include <deque>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace kivora::test {

using namespace kivora::manager;

// A notification area that remembers what it was asked to show.
class FakeTrayIcon final : public TrayIcon {
public:
    bool hostAvailable() const override { return host; }
    void add(const TrayData &data) override
    {
        shown = true;
        balloons.push_back(data);
    }
    void modify(const TrayData &data) override { balloons.push_back(data); }
    void remove() override { shown = false; }

    bool host = true;
    bool shown = false;
    std::vector<TrayData> balloons;
};

class FakeSound final : public SoundPlayer {
public:
    void play(const std::filesystem::path &soundFile) override { played.push_back(soundFile); }
    std::vector<std::filesystem::path> played;
};

// Keeps the notices it is given; `fails` makes each notice throw, as a broken service might.
class FakeNotifier final : public DesktopNotifier {
public:
    struct Notice {
        std::string title;
        std::string body;
        int noteSlot = 0;
        bool operator==(const Notice &) const = default;
    };
    void notify(int noteSlot, const std::string &title, const std::string &body) override
    {
        if (fails)
            throw std::runtime_error("no notification service");
        notices.push_back({title, body, noteSlot});
    }
    bool fails = false;
    std::vector<Notice> notices;
};

class FakeCdTray final : public CdTray {
public:
    void open() override { calls.push_back("open"); }
    void close() override { calls.push_back("close"); }
    std::vector<std::string> calls;
};

// Log-on entries kept in a map; `refuse` makes every change fail as a denied write,
// `refused` only the changes of the entries it names.
class FakeAutostart final : public Autostart {
public:
    WriteResult add(const std::string &name, const std::filesystem::path &program) override
    {
        if (refuses(name))
            return WriteResult::failure(WriteStep::Write, name, WriteProblem::AccessDenied, "denied");
        entries[name] = program;
        return WriteResult::success();
    }
    WriteResult remove(const std::string &name) override
    {
        if (refuses(name))
            return WriteResult::failure(WriteStep::Write, name, WriteProblem::AccessDenied, "denied");
        entries.erase(name);
        return WriteResult::success();
    }
    bool refuses(const std::string &name) const { return refuse || refused.count(name) != 0; }

    std::map<std::string, std::filesystem::path> entries;
    bool refuse = false;
    std::set<std::string> refused;
};

// Answers message boxes in place of a person: the queued answers first, then Ok/No.
class MessageBoxes {
public:
    MessageBoxes()
    {
        MsgBox::setPresenter([this](const MsgBoxRequest &request) {
            shown.push_back(request);
            if (!answers.empty()) {
                const MsgBoxAnswer answer = answers.front();
                answers.pop_front();
                return answer;
            }
            return request.style == MsgBoxStyle::YesNoQuestion ? MsgBoxAnswer::No : MsgBoxAnswer::Ok;
        });
    }
    ~MessageBoxes() { MsgBox::setPresenter({}); }
    std::vector<QString> texts() const
    {
        std::vector<QString> result;
        for (const MsgBoxRequest &request : shown)
            result.push_back(request.text);
        return result;
    }

    std::deque<MsgBoxAnswer> answers;
    std::vector<MsgBoxRequest> shown;
};

}  // namespace kivora::test
