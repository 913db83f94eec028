#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <glib.h>

#include "gui/MessageBoxSink.h"
#include "common/ExpectBox.h"

// What the GUI tests rely on: a message box nobody waits for, and a GTK
// critical or warning, each fail the test instead of passing unseen.
TEST(GuiGuards, UnexpectedBoxesAndToolkitWarningsFail)
{
    EXPECT_NONFATAL_FAILURE(MessageBoxSink().Show("Текст", "Заголовок"), "unexpected message box");
    EXPECT_NONFATAL_FAILURE(g_log("Gtk", G_LOG_LEVEL_CRITICAL, "gtk_widget_set_size: assertion failed"),
                            "assertion failed");
    EXPECT_NONFATAL_FAILURE(g_log("Gtk", G_LOG_LEVEL_WARNING, "Negative content width"), "Negative content width");
}

// A box a test waits for with wxTEST_DIALOG that never comes fails it too.
TEST(GuiGuards, MissingExpectedBoxFails)
{
    static BoxLog log;
    EXPECT_NONFATAL_FAILURE(wxTEST_DIALOG((void)0, ExpectBox(log)), "was not shown");
    EXPECT_TRUE(log.shown.empty());
}
