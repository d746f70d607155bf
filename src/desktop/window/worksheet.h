// The worksheet of the scene shown: one A4 portrait page with the lesson's title, the graph as
// the window shows it (indicators included), a table of 時間 x = 0, 10, …, 80 分 with empty
// rows for the distances y of Ａさん, Ｂさん and バス, and a line 「式」 for each. Printed from
// the graph's menu or Ctrl+P, or written as a PDF by `--worksheet FILE.pdf`.
#pragma once

#include <QImage>
#include <QString>

#include <QByteArray>

class QPagedPaintDevice;

namespace lesson {

class Form1;

// The graph is printed 180 mm wide from 801 form pixels at this scale: about 450 dpi.
inline constexpr double worksheetGraphScale = 4.0;

// gamen with its line controls and the indicator values over it, drawn at
// worksheetGraphScale: the same picture from a window of any size.
QImage worksheetGraph(Form1& window);

// Paints the page on a printer or a PDF writer, from its top-left corner (full page). False
// when the device cannot be painted on (a printer that is not there).
bool paintWorksheet(QPagedPaintDevice& device, const QImage& graph);

// The worksheet as a PDF document, made in memory; empty when it cannot be drawn.
QByteArray worksheetPdf(const QImage& graph);
// Writes the worksheet as a PDF file, whole or not at all (file_writing.h). Returns the
// reason of a failure in Japanese, or an empty string.
QString writeWorksheetPdf(const QImage& graph, const QString& path);

}  // namespace lesson
