// park-to-station in the browser: the same lesson, its window built in the page.
#include "web/web_window.h"

int main() {
    lesson::web::WebWindow window;
    window.exec();
    return 0;
}
