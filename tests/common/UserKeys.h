#pragma once
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

// What a user does to a window the program's own thread cannot reach while
// it waits inside a modal loop: found by its title through the window
// manager and pressed from another thread.
struct UserKeys {
    static std::string Run(const std::string& command)
    {
        std::string out;
        if (FILE* p = popen(command.c_str(), "r")) {
            char line[256];
            while (fgets(line, sizeof line, p)) out += line;
            pclose(p);
        }
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }

    // Brings the window titled `title` to the front through the window
    // manager and presses `key` on the real keyboard (a key sent to a
    // window directly is a synthetic event, which some widgets ignore).
    static void Press(const std::string& title, const std::string& key)
    {
        const std::string id = Run("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null | tail -1");
        if (id.empty()) return;
        Run("xdotool windowactivate --sync " + id + " 2>/dev/null");
        Run("xdotool key " + key + " 2>/dev/null");
    }

    // The title of the window that has the keyboard, as the window manager says.
    static std::string ActiveTitle() { return Run("xdotool getactivewindow getwindowname 2>/dev/null"); }
    // The title of the window the X server sends keys to. It follows the
    // window manager's word a moment later: the toolkit takes the focus
    // itself when asked, and keys pressed in between are lost.
    static std::string FocusTitle() { return Run("xdotool getwindowfocus getwindowname 2>/dev/null"); }
    // The window titled `title` is active and takes the keys: what a key
    // pressed now reaches (a window only active may still lose it).
    static bool TakesKeys(const std::string& title) { return ActiveTitle() == title && FocusTitle() == title; }

    // Presses Escape in the window titled `title` once it is on screen and
    // the X server sends it the keys. It looks often: a long job's window
    // may be gone again soon after it shows.
    static std::thread EscapeWhenShown(const std::string& title, std::atomic<bool>& pressed)
    {
        return std::thread([title, &pressed] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!pressed && std::chrono::steady_clock::now() < until) {
                const std::string id = Run("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null | head -1");
                if (id.empty()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    continue;
                }
                Run("xdotool windowactivate --sync " + id + " 2>/dev/null");
                for (int i = 0; i < 100 && FocusTitle() != title; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                Run("xdotool key Escape 2>/dev/null");
                pressed = true;
            }
        });
    }
};
