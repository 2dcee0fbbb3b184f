// A quiet terminal: the main window and the page dialogs are built without Qt's warnings (slots named
// like auto-connected ones, a negative minimum size), and the program's debug lines are off until the
// logging rules ask.
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QStringList>
#include <functional>
#include <memory>

#include "mainwindow/mainwindow.h"
#include "mainwindow_test_util.h"
#include "pages/dialog_export.h"
#include "pages/dialog_insertindex.h"
#include "pages/dialog_multirotate.h"
#include "wexascan_log.h"

namespace {

// Collects every message Qt prints while it lives.
class MessageCapture {
 public:
  MessageCapture() {
    s_lines = &m_lines;
    m_previous = qInstallMessageHandler(&MessageCapture::handler);
  }
  ~MessageCapture() {
    qInstallMessageHandler(m_previous);
    s_lines = nullptr;
  }
  const QStringList& lines() const { return m_lines; }

 private:
  static void handler(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (s_lines) s_lines->append(text);
  }
  static QStringList* s_lines;
  QStringList m_lines;
  QtMessageHandler m_previous = nullptr;
};
QStringList* MessageCapture::s_lines = nullptr;

TEST(AppQuietTerminal, BuildingTheWindowAndDialogsConnectsNoSlotByNameInVain) {
  const struct {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> build;
  } cases[] = {
      {"main window",
       [] {
         mw_test::BoxAnswerer answerer;  // a missing scanner is told in a box at start
         return std::unique_ptr<QWidget>(new MainWindow("english", nullptr));
       }},
      {"export", [] { return std::unique_ptr<QWidget>(new Dialog_Export(3, {0, 1, 2})); }},
      {"insert index", [] { return std::unique_ptr<QWidget>(new Dialog_InsertIndex); }},
      {"multi-rotate", [] { return std::unique_ptr<QWidget>(new Dialog_MultiRotate); }},
  };
  for (const auto& c : cases) {
    MessageCapture capture;
    std::unique_ptr<QWidget> widget = c.build();
    ASSERT_NE(widget, nullptr) << c.name;
    // The offscreen platform's own notes ("This plugin does not support ...") are no concern here.
    for (const char* warning : {"connectSlotsByName", "Negative sizes"})
      EXPECT_TRUE(capture.lines().filter(warning).isEmpty()) << c.name << ": " << capture.lines().join("\n").toStdString();
  }
}

TEST(AppQuietTerminal, DebugLinesAreOffUntilTheRulesAskForThem) {
  if (qEnvironmentVariableIsSet("QT_LOGGING_RULES")) GTEST_SKIP() << "QT_LOGGING_RULES is set";
  EXPECT_FALSE(lcWexaScan().isDebugEnabled());
  EXPECT_TRUE(lcWexaScan().isWarningEnabled());  // real failures are still told
  {
    MessageCapture capture;
    qCDebug(lcWexaScan, "on_newImage start, m_currScanCount=%d", 1);
    EXPECT_TRUE(capture.lines().isEmpty());
  }
  QLoggingCategory::setFilterRules("wexa.*=true");  // the rule the README names
  EXPECT_TRUE(lcWexaScan().isDebugEnabled());
  {
    MessageCapture capture;
    qCDebug(lcWexaScan, "on_newImage start, m_currScanCount=%d", 1);
    EXPECT_EQ(capture.lines(), QStringList{"on_newImage start, m_currScanCount=1"});
  }
  QLoggingCategory::setFilterRules(QString());
  EXPECT_FALSE(lcWexaScan().isDebugEnabled());
}

}  // namespace
