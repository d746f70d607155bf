// Every text the lesson can show or hand to a screen reader, apart from what a user types or
// gives in a link: the captions, the spoken sentences, the notices, the refusals of a link's
// settings and the worksheet. A front end that brings its own font (the page) cuts it to
// these characters.
#pragma once

#include <string>
#include <vector>

namespace lesson {

// Fixed texts as they stand, and one example of each composed one (a sentence of every kind,
// with every word it can hold); the digits in them stand for any number.
std::vector<std::u16string> everyShownText();

}  // namespace lesson
