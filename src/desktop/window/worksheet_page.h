// Paints the core's worksheet page (core/sheet) with Qt: on the printer's or the PDF writer's
// painter, the picture of the scene in its place.
#pragma once

#include "core/sheet/worksheet.h"

class QImage;
class QPainter;

namespace lesson {

// The painter's unit must be a tenth of a millimetre from the sheet's top-left corner.
void paintWorksheetPage(QPainter& painter, const sheet::Page& page, const QImage& graph);

}  // namespace lesson
