// Prints, as JSON, the pixels of the desktop's edges that the page shows as pictures, from
// desktop_look.js, the one place that draws them: the check box clear and ticked, the speed
// box, and each text box at its size in the layout.
// Usage: node desktop_look_pixels.mjs '{"Text1": [width, height], ...}'
import { CHECK_BOX, COMBO_BOX, COMBO_FIELD_WIDTH, textBoxRows, pixelsOf } from "../page/desktop_look.js";

const sizes = JSON.parse(process.argv[2]);
const textBoxes = Object.entries(sizes).map(([name, [width, height]]) => [name, pixelsOf(textBoxRows(width, height))]);
console.log(JSON.stringify({
  checkBoxClear: pixelsOf(CHECK_BOX.clear), checkBoxTicked: pixelsOf(CHECK_BOX.ticked),
  comboBox: pixelsOf(COMBO_BOX), comboFieldWidth: COMBO_FIELD_WIDTH,
  textBoxes: Object.fromEntries(textBoxes),
}));
