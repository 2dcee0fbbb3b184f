// Writes WexaScan's help manual as a PDF from a plain-text source: the first line is the title, a line
// starting with "# " a section heading, an empty line a paragraph break. Run at build time:
//   make_help_manual <source.txt> <manual.pdf>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTextStream>

// Reads the whole source into a list of lines and lays them out from top to bottom on A4 pages.
// Text lines are collected into one paragraph until a heading, an empty line or the end flushes
// it. All output goes through one helper that measures a block, starts a new page if it does not
// fit, draws it and moves the shared position y down. The exit code is 2 for a wrong argument
// count and 1 for an unreadable or empty source or a failed finish.
int main(int argc, char** argv) {
  // Has to be set before the application object is created; it lets the tool run without a
  // display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3) return 2;
  QFile source(QString::fromLocal8Bit(argv[1]));
  if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) return 1;
  QTextStream in(&source);
  in.setCodec("UTF-8");
  QStringList lines;
  while (!in.atEnd()) lines << in.readLine();
  if (lines.isEmpty()) return 1;

  QPdfWriter pdf(QString::fromLocal8Bit(argv[2]));
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setResolution(150);
  pdf.setTitle(lines.first());
  pdf.setCreator("WexaScan");
  QPainter painter(&pdf);
  // A margin of 120 dots at 150 dpi is 0.8 inch on each side.
  const QRect page = painter.viewport().adjusted(120, 120, -120, -120);
  const QFont body("微软雅黑", 11), heading("微软雅黑", 14, QFont::Bold), title("微软雅黑", 20, QFont::Bold);
  int y = page.top();
  auto write = [&](const QString& text, const QFont& font, int gap) {
    painter.setFont(font);
    const QRect need = painter.boundingRect(QRect(page.left(), 0, page.width(), 100000), Qt::TextWordWrap, text);
    if (y + need.height() > page.bottom()) {
      pdf.newPage();
      y = page.top();
    }
    painter.drawText(QRect(page.left(), y, page.width(), need.height()), Qt::TextWordWrap, text);
    y += need.height() + gap;
  };
  write(lines.first(), title, 60);
  QString paragraph;
  auto flush = [&] {
    if (!paragraph.isEmpty()) write(paragraph, body, 24);
    paragraph.clear();
  };
  for (int i = 1; i < lines.size(); ++i) {
    const QString line = lines[i];
    if (line.startsWith("# ")) {
      flush();
      write(line.mid(2), heading, 16);
    } else if (line.trimmed().isEmpty()) {
      flush();
    } else {
      // Source lines are joined with a space, so the text wraps to the page width and not at the
      // source's line ends.
      paragraph += (paragraph.isEmpty() ? "" : " ") + line.trimmed();
    }
  }
  // The last paragraph may have no empty line after it.
  flush();
  return painter.end() ? 0 : 1;
}
