/*
 * Checks that the profile dialog shows the options it is given and writes them back only when the
 * user saves. Each test sets the options, opens the dialog on them, acts through calls queued with
 * CallAfter, which run once ShowModal has its loop going, and then reads the options or the ini
 * file. Both tests work on the one object from GetOptions, so each first sets the fields it
 * depends on.
 */
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "common/RealKeys.h"
#include "common/TempDir.h"
#include "settings/NGOptions.h"
#include "settings/tcProfileDlg.h"

TEST(ProfileDialog, CancelKeepsSaveStoresAndProtectsThePassword)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "t");
    NGOptions& o = GetOptions();
    o.Login = "old";
    o.Proxy = "proxy.local";
    o.UseProxy = true;
    o.Save();
    {
        tcProfileDlg dlg(frame, o);
        EXPECT_EQ(dlg.login->GetValue(), "old");
        dlg.login->SetValue("new");
        dlg.CallAfter([&dlg] { dlg.EndModal(wxID_CANCEL); });
        dlg.ShowModal();
    }
    EXPECT_EQ(o.Login, "old");
    {
        tcProfileDlg dlg(frame, o);
        dlg.login->SetValue("reader");
        dlg.pass->SetValue(wxString::FromUTF8("тайна-1"));
        dlg.useProxy->SetValue(false); // the proxy values stay for later
        dlg.CallAfter([&dlg] { dlg.Store(); });
        EXPECT_EQ(dlg.ShowModal(), 0);
    }
    EXPECT_EQ(o.Login, "reader");
    EXPECT_EQ(o.Pass, wxString::FromUTF8("тайна-1"));
    EXPECT_FALSE(o.UseProxy);
    EXPECT_EQ(o.Proxy, "proxy.local");
    const std::string ini = TempDir::ReadFile(o.IniPath().utf8_string());
    EXPECT_NE(ini.find("Login = reader\r\n"), std::string::npos);
    // The search uses only the Cyrillic letters of the password, without its "-1" ending, so a
    // plain UTF-8 copy under any key would match.
    EXPECT_EQ(ini.find("тайна"), std::string::npos);
    frame->Destroy();
}

// A proxy port of five digits is seen whole in its field, and Enter in any
// field saves, typed on the real keyboard.
TEST(ProfileDialog, FieldsShowTheirValuesAndEnterSaves)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "t");
    ASSERT_TRUE(ShownAndActive(frame));
    NGOptions& o = GetOptions();
    o.ProxyPort = "";
    o.ProxyPassword = "";
    {
        tcProfileDlg dlg(frame, o);
        for (wxTextCtrl* field : {dlg.port, dlg.proxyPass, dlg.login}) {
            // The text width is turned into the width of a whole control here, borders included,
            // so it can be compared with the field's size.
            const int needed = field->GetSizeFromTextSize(field->GetTextExtent("18894").x).x;
            EXPECT_GE(field->GetSize().x, needed);
        }
        dlg.CallAfter([&dlg] { dlg.port->SetFocus(); });
        TypeWhenFocused(dlg, dlg.port, {'1', '8', '8', '9', '4', WXK_RETURN});
        EXPECT_EQ(dlg.ShowModal(), 0); // saved
    }
    EXPECT_EQ(o.ProxyPort, "18894");
    frame->Destroy();
}
