// The lesson's window in the page: the layout table built as DOM elements on a stage of the
// form's size, fitted to the browser window, `gamen` as a pixel buffer copied to a
// <canvas>, and the lesson's handlers bound to the events that the page queues. Its calls
// into the page are page/web_window.js's; beyond LessonWindow the page implements the graph's
// menu, the graph copied and saved as a picture, the scene's link, the worksheet and its key
// printed (drawGamenForPrint below), full screen and the notices (page/page.js lists where).
#pragma once

#include "core/seam/lesson_window.h"
#include "core/raster/raster_surface.h"
#include "core/runs/lesson.h"
#include "web/web_platform.h"

#include <string>

namespace lesson::web {

class WebWindow final : public LessonWindow {
public:
    WebWindow();
    ~WebWindow();
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    // Load, then the page's main loop: events are handled until the lesson ends.
    void exec();

    // LessonWindow, in form pixels.
    DrawingSurface& gamen() override { return gamen_; }
    void setText(TextBox box, std::u16string_view text) override;
    void setTop(TextBox box, int top) override;
    void setLeft(TextBox box, int left) override;
    void setLine(LineName line, float x1, float y1, float x2, float y2) override;
    void moveLabel5(int left, int top) override;
    bool isChecked(CheckBox box) const override;
    std::u16string combo1Text() const override;
    void setCombo1Text(std::u16string_view text) override;
    void setChecked(CheckBox box, bool checked) override;
    void setEnabled(StepButton button, bool enabled) override;
    bool hasFocus(StepButton button) const override;
    void focus(StepButton button) override;
    void focusText5() override;
    // A polite live region of the page, and gamen's description.
    void announce(std::u16string_view text) override;
    void describeGraph(std::u16string_view text) override;
    void describeText5(std::u16string_view text) override;
    void notify(std::u16string_view notice) override;

    // gamen's drawing at a print's device pixels per form pixel, handed to the page; the
    // screen's picture stays as it was.
    void drawGamenForPrint(double deviceScale);

private:
    void buildFromLayout();
    void dispatch(const PageEvent& event);
    // Fits the stage to the browser window (the form's largest scale, centred) and returns the
    // device pixels per form pixel that gamen is drawn at.
    static double fitStage();
    // Puts gamen's changed pixels on the canvas, drawing the buffer afresh first when the
    // stage's scale or the screen's pixel ratio changed.
    void showGamen();
    // Tells the page the link fragment of the scene when it changed, before every wait.
    void publishScene();

    WebPlatform platform_;
    RasterSurface gamen_;
    Lesson lesson_;
    std::string publishedScene_;
};

}  // namespace lesson::web
