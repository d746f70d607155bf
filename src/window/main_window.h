// The one window of the lesson, `Form1`: its controls under their layout names, the two
// form-level integers, the handlers and the window's own procedures.
//
// Layers, from the bottom up:
//   platform/  the seam to Qt: conversions, clock and event pump (Platform), the drawing
//              surface `gamen` and the line controls;
//   window/    this object: built from the layout table, Load, reset and the graph frame;
//   motion/    where each traveller is at each minute, and the indicators that follow them;
//   runs/      the ten runs as rows of one table, driven by one automatic and one manual loop.
// Everything runs on the GUI thread. A run is one long click handler that pumps events while
// it waits, so every other handler, runs included, can run nested inside it.
#pragma once

#include "platform/controls.h"
#include "platform/platform.h"
#include "platform/surface.h"
#include "motion/travellers.h"
#include "window/form_scale.h"

#include <QWidget>

#include <cstdint>
#include <map>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lesson {

struct Scenario;

class Form1 final : public QWidget {
public:
    // Builds the window from the layout and performs Load; the caller shows it.
    explicit Form1(Platform& platform);
    ~Form1() override;

    // Form-level state, in the order of declaration of the original form.
    std::int16_t step = 0;    // step request of a manual run: 1 forward, -1 back, 0 none yet
    std::int16_t minute = 0;  // minute of the run in progress (drawgraph counts with it too)

    // Controls, under their layout names.
    QLabel *Label6, *Label4, *Label1, *Label2, *Label7, *Label19, *Label9, *Label10, *Label3, *Label5;
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5;
    QPushButton *syoki, *a1, *b1, *bus1, *ab1, *abus1, *a2, *b2, *bus2, *ab2, *abus2, *modoru, *tugihe, *end;
    QGroupBox *Frame1, *Frame2;
    QCheckBox *iti, *atai2, *jikan, *atai;
    QComboBox* Combo1;
    Surface* gamen;
    LineControl *Line3, *Line4, *Line5;  // element 1 of each one-element control array
    LineControl* Line6;

    // Any control of the layout by its name (nullptr for the line controls).
    QWidget* control(const char* name) const;
    LineControl& positionLine(Traveller who) const;

    // Handlers and procedures of the window.
    void load();
    void reset();  // the Click of syoki
    void drawgraph();
    void redrawgrid();
    void tugiheClick();
    void modoruClick();
    void keyDown(std::int16_t keyCode, std::int16_t shift);
    // A step button that had the focus when its request disabled it takes the focus back
    // when a manual run enables the buttons again, so that Space goes on stepping.
    void returnStepFocus();
    void forgetStepFocus() { stepFocus_ = nullptr; }
    void run(const Scenario& scenario);  // the Click of a run button
    void pause(std::int32_t milliseconds);
    std::int32_t displaySpeed() const;

    // The Click of `end`, and closing the window: the program ends. Every wait returns at
    // once and every run returns at its next check; then the main loop returns 0.
    void endProgram();
    bool ended() const { return ended_; }

    Platform& platform() const { return platform_; }

    // Where a control lies in form pixels, relative to its container. The lesson places its
    // controls only through these; the window shows them at its current scale.
    QPoint formPos(const QWidget& control) const;
    void moveTo(QWidget& control, QPoint formPos);

    // The scale at which the window shows the form: a pure function of the window's size.
    const FormScale& formScale() const { return scale_; }
    // Sizes the window for the screen it opens on: at scale 1 where the screen's free area
    // holds the form, else at the largest scale that fits, so that every control is on screen.
    void fitToAvailableScreen();
    void toggleFullScreen();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // How a caption is fitted, at every scale: to the control's box, or inside a button's edge.
    enum class CaptionFit { None, Box, ButtonFace };
    // A control's stored place and font, from which it is shown at any scale.
    struct Placement {
        QWidget* control;
        QWidget* container;
        QRect formRect;  // relative to the container, in form pixels
        QFont font;      // at scale 1, before any fitting
        QString caption;
        CaptionFit fit;
    };
    void place(QWidget* control, QWidget* container, const QRect& formRect, const QString& caption, CaptionFit fit);
    void showAtScale(const Placement& placement);
    QPoint formOrigin(const QWidget* container) const;  // the container's top-left in the form
    void applyScale(const FormScale& scale);

    void buildFromLayout();
    void bindEvents();
    template <typename T>
    T* find(const char* name) const;

    Platform& platform_;
    bool ended_ = false;
    bool keyPreview_ = false;
    QPushButton* stepFocus_ = nullptr;
    std::map<std::string, QWidget*> controls_;
    std::map<std::string, LineControl*> lineControls_;
    std::vector<Placement> placements_;  // containers before their children
    std::map<const QWidget*, std::size_t> placementOf_;
    FormScale scale_;
};

}  // namespace lesson
