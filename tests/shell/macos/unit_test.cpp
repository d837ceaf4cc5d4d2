// The macOS shell's portable decisions: origins, navigation, the scheme handler's answers, the
// panel's frame, what a click on the menu-bar item does and which instance runs.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "shell/config.hpp"
#include "shell/macos/geometry.hpp"
#include "shell/macos/origin.hpp"
#include "shell/macos/scheme.hpp"
#include "shell/macos/single_instance.hpp"
#include "shell/macos/status_click.hpp"

namespace imlovar::shell::macos {
namespace {

TEST(Origin, OfAnAbsoluteUrl) {
  const std::pair<const char*, const char*> cases[] = {
      {"imlovar-app://localhost/index.html", "imlovar-app://localhost"},
      {"imlovar-app://localhost", "imlovar-app://localhost"},
      {"IMLOVAR-APP://LocalHost/x?y#z", "imlovar-app://localhost"},
      {"http://localhost:1420/", "http://localhost:1420"},
      {"http://localhost:80/", "http://localhost"},  // the scheme's default port is no port
      {"https://example.com:443/a", "https://example.com"},
      {"https://example.com:8443/a", "https://example.com:8443"},
      {"http://user:secret@example.com/", "http://example.com"},
      {"http://localhost@evil.example/", "http://evil.example"},
      {"http://[::1]:1420/", "http://[::1]:1420"},
      {"http://localhost:/", "http://localhost"},
      {"http://example.com?q=http://localhost/", "http://example.com"},
      // Not an origin the page can have.
      {"about:blank", ""},
      {"data:text/html,hi", ""},
      {"localhost/index.html", ""},
      {"imlovar-app:/index.html", ""},
      {"http:///path", ""},
      {"http://exa mple.com/", ""},
      {"http://example.com:99999/", ""},
      {"http://example.com:12a/", ""},
      {"http://[::1/", ""},
      {"1http://example.com/", ""},
      {"", ""},
  };
  for (const auto& [url, origin] : cases) EXPECT_EQ(origin_of(url), origin) << url;
}

TEST(Origin, OfAWebKitSecurityOrigin) {
  EXPECT_EQ(origin_text({"imlovar-app", "localhost", 0}), "imlovar-app://localhost");
  EXPECT_EQ(origin_text({"http", "localhost", 1420}), "http://localhost:1420");
  EXPECT_EQ(origin_text({"http", "localhost", 80}), "http://localhost");
  EXPECT_EQ(origin_text({"HTTP", "LOCALHOST", 0}), "http://localhost");
  // Opaque origins and parts that would make another origin read as ours.
  EXPECT_EQ(origin_text({"", "", 0}), "");
  EXPECT_EQ(origin_text({"imlovar-app", "", 0}), "");
  EXPECT_EQ(origin_text({"imlovar-app", "evil.example/x@localhost", 0}), "");
  EXPECT_EQ(origin_text({"imlovar-app", "localhost", -1}), "");
  // The configuration's page origin is what the page's own messages report.
  auto config = make_config();
  ASSERT_TRUE(config);
  EXPECT_EQ(origin_text({"imlovar-app", "localhost", 0}), config->page_origin);
}

TEST(Origin, NavigationStaysOnThePagesOrigin) {
  const std::string page = "imlovar-app://localhost";
  EXPECT_TRUE(navigation_allowed("imlovar-app://localhost/index.html", page, false));
  EXPECT_TRUE(navigation_allowed("imlovar-app://localhost/other.html#x", page, false));
  EXPECT_TRUE(navigation_allowed("about:blank", page, false));
  EXPECT_TRUE(navigation_allowed("about:srcdoc", page, false));
  EXPECT_FALSE(navigation_allowed("http://127.0.0.1:9/", page, false));
  EXPECT_FALSE(navigation_allowed("imlovar-app://localhost.evil.example/", page, false));
  EXPECT_FALSE(navigation_allowed("imlovar-app://localhost:8080/", page, false));
  EXPECT_FALSE(navigation_allowed("javascript:alert(1)", page, false));
  EXPECT_FALSE(navigation_allowed("", page, false));
  // No page opens windows, not even its own.
  EXPECT_FALSE(navigation_allowed("imlovar-app://localhost/index.html", page, true));
  EXPECT_FALSE(navigation_allowed("about:blank", page, true));
}

std::string read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// The same files the GTK build serves: the page as Vite built it, from the shared table.
TEST(Scheme, ServesTheEmbeddedPageWithItsTypesAndA404ForAnythingElse) {
  const std::string index = read(IMLOVAR_WEB_DIST "/index.html");
  ASSERT_FALSE(index.empty());
  std::smatch script;
  ASSERT_TRUE(std::regex_search(index, script, std::regex(R"re(src="\.?(/assets/[^"]+\.js)")re")));
  std::smatch style;
  ASSERT_TRUE(std::regex_search(index, style, std::regex(R"re(href="\.?(/assets/[^"]+\.css)")re")));

  const SchemeResponse page = respond("imlovar-app://localhost/index.html");
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.mime_type, "text/html");
  EXPECT_EQ(page.body, index);
  const auto headers = page.headers();
  EXPECT_EQ(headers,
            (std::vector<std::pair<std::string, std::string>>{
                {"Content-Type", "text/html"}, {"Content-Length", std::to_string(index.size())}}));

  const SchemeResponse js = respond("imlovar-app://localhost" + script[1].str() + "?v=1");
  EXPECT_EQ(js.status, 200);
  EXPECT_EQ(js.mime_type, "text/javascript");
  EXPECT_EQ(js.body, read(IMLOVAR_WEB_DIST + script[1].str()));
  const SchemeResponse css = respond("imlovar-app://localhost" + style[1].str());
  EXPECT_EQ(css.status, 200);
  EXPECT_EQ(css.mime_type, "text/css");

  for (const char* url : {"imlovar-app://localhost/missing.js", "imlovar-app://localhost/",
                          "imlovar-app://localhost/assets/", "imlovar-app://localhost/%69ndex.html",
                          "imlovar-app://other/index.html", "https://localhost/index.html",
                          "imlovar-app://localhost:81/index.html", "not a url"}) {
    const SchemeResponse missing = respond(url);
    EXPECT_EQ(missing.status, 404) << url;
    EXPECT_EQ(missing.mime_type, "text/plain") << url;
    EXPECT_EQ(missing.body, "Not Found") << url;
  }
}

TEST(Geometry, ThePanelIsCentredInTheVisibleFrameOnWholePoints) {
  // 1440×900 with a 25-point menu bar and an 80-point Dock at the bottom.
  EXPECT_EQ(centred_frame({0, 80, 1440, 795}, 420, 200), (Rect{510, 377, 420, 200}));
  // A second screen left of the main one, and an odd size.
  EXPECT_EQ(centred_frame({-1920, 0, 1921, 1055}, 420, 200), (Rect{-1170, 427, 420, 200}));
  // A screen smaller than the panel: centred all the same, overlapping its edges.
  EXPECT_EQ(centred_frame({0, 0, 400, 180}, 420, 200), (Rect{-10, -10, 420, 200}));
}

TEST(StatusItem, ALeftReleaseTogglesAndASecondaryPressOpensTheMenu) {
  struct Case {
    StatusItemClick click;
    StatusItemAction action;
  };
  const Case cases[] = {
      {{MouseButton::Left, ButtonPhase::Up, false}, StatusItemAction::TogglePanel},
      {{MouseButton::Left, ButtonPhase::Down, false}, StatusItemAction::None},
      {{MouseButton::Right, ButtonPhase::Down, false}, StatusItemAction::OpenMenu},
      {{MouseButton::Right, ButtonPhase::Up, false}, StatusItemAction::None},
      {{MouseButton::Right, ButtonPhase::Down, true}, StatusItemAction::OpenMenu},
      {{MouseButton::Left, ButtonPhase::Down, true}, StatusItemAction::OpenMenu},
      {{MouseButton::Left, ButtonPhase::Up, true}, StatusItemAction::None},
      {{MouseButton::Other, ButtonPhase::Up, false}, StatusItemAction::None},
      {{MouseButton::Other, ButtonPhase::Down, false}, StatusItemAction::None},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(action_for(test.click), test.action)
        << static_cast<int>(test.click.button) << " " << static_cast<int>(test.click.phase) << " "
        << test.click.control;
  }
}

TEST(SingleInstance, TheInstanceLaunchedFirstStays) {
  struct Case {
    const char* what;
    int own_pid;
    std::vector<RunningInstance> running;
    std::optional<int> defer_to;
  };
  const Case cases[] = {
      {"alone", 500, {{500, 100.0}}, std::nullopt},
      {"alone outside the bundle", 500, {}, std::nullopt},
      {"another was first", 500, {{400, 90.0}, {500, 100.0}}, 400},
      {"another came later", 500, {{500, 100.0}, {600, 110.0}}, std::nullopt},
      {"the first of two others", 500, {{700, 95.0}, {400, 90.0}, {500, 100.0}}, 400},
      {"same moment, lower pid stays", 500, {{400, 100.0}, {500, 100.0}}, 400},
      {"same moment, we have the lower pid", 400, {{400, 100.0}, {500, 100.0}}, std::nullopt},
      {"outside the bundle, another runs", 500, {{400, 90.0}}, 400},
      {"an unknown launch time counts as later",
       500,
       {{400, std::nullopt}, {500, 100.0}},
       std::nullopt},
      {"ours unknown too: the lower pid", 500, {{400, std::nullopt}, {500, std::nullopt}}, 400},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(instance_to_defer_to(test.own_pid, test.running), test.defer_to) << test.what;
  }
}

}  // namespace
}  // namespace imlovar::shell::macos
