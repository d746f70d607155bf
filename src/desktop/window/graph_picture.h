// The graph as a picture for worksheets and slides: gamen with the line controls, the label
// and the text boxes over it, exactly as it shows, at the screen's resolution.
//
// Ctrl+C copies it to the clipboard (also while its menu is open), unless a text box that the
// user can see has the focus (there Ctrl+C copies text as always). The key is not taken away:
// the window's key preview sees it like every key. A right-click on gamen opens a menu that
// copies it or saves it as a PNG file, or prints the worksheet of this scene (also Ctrl+P).
// Nothing here waits in a loop of its own: the menu, the file dialog and the failure
// message open without blocking, so an automatic run keeps its pace and a manual run keeps
// waiting while they are shown.
#pragma once

#include <QImage>
#include <QObject>

class QAction;
class QFileDialog;
class QMenu;
class QMessageBox;
class QPrintDialog;
class QPrinter;
class QWidget;

namespace lesson {

class GraphPicture final : public QObject {
    Q_OBJECT

public:
    // Serves `gamen` of `window`; a child of the window.
    GraphPicture(QWidget& window, QWidget& gamen);
    ~GraphPicture() override;

    QImage picture() const;
    void copy();
    // Asks where to save the picture; it is taken when 保存 is pressed.
    void saveAs();
    // Opens the print dialog for the plain sheet or its answer key; the worksheet's graph is
    // taken when 印刷 is pressed.
    void printWorksheet(bool answers = false);

    // What the user sees of it. The menu is made when first asked for: a start of the
    // program that never right-clicks pays nothing for it.
    QMenu& menu();
    QAction& copyAction() {
        menu();
        return *copyAction_;
    }
    QAction& saveAction() {
        menu();
        return *saveAction_;
    }
    QAction& printAction() {
        menu();
        return *printAction_;
    }
    QAction& printAnswersAction() {
        menu();
        return *printAnswersAction_;
    }
    QFileDialog* fileDialog() const { return fileDialog_; }      // null until first asked
    QPrintDialog* printDialog() const { return printDialog_; }  // null until first asked
    QPrinter& printer();  // A4 portrait, whole page; kept from one print to the next
    QMessageBox* failureMessage() const { return failure_; }   // null until a save fails

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void save(const QString& path);
    void print();  // the print dialog accepted
    void fail(const QString& what, const QString& details);  // the failure message, not waited for

    QWidget& window_;
    QWidget& gamen_;
    QMenu* menu_ = nullptr;
    QAction* copyAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* printAction_ = nullptr;
    QAction* printAnswersAction_ = nullptr;
    QPrinter* printer_ = nullptr;
    QPrintDialog* printDialog_ = nullptr;
    bool printAnswers_ = false;
    QFileDialog* fileDialog_ = nullptr;
    QMessageBox* failure_ = nullptr;
};

// Writes `picture` to `path` as a PNG, whole or not at all (file_writing.h). Returns the
// reason of a failure in Japanese, or an empty string.
QString savePng(const QImage& picture, const QString& path);

}  // namespace lesson
