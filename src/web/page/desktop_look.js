// The desktop's edges for the check boxes, the text boxes and the speed box, pixel for pixel
// as the desktop's style draws them at the form's size: the same colours, the antialiased
// corners and the tick included. Each becomes a small picture that the control shows as its
// background, so it scales with the stage as the rest of the page does: painted when the page
// is put together (the page's build imports this module for its pixels), so that the start
// paints none of them; the graph's picture paints the text boxes' edges again when it is saved.
// A row is a list of colours, "." where the control's container shows through, "c*n" for n
// pixels of colour c.

// 14 × 14, one pixel in from the top-left corner of the 17 × 17 control (page.css).
export const CHECK_BOX = {
  clear: [
    "0e710e 006500*12 0e710e",
    "006500 f0f0f0*12 006500",
    ...Array(11).fill("006500 ffffff*12 006500"),
    "107310 006500*12 107310",
  ],
  ticked: [
    "0e710e 006500*12 0e710e",
    "006500 f0f0f0*12 006500",
    "006500 ffffff*8 d1d1d1 eeeeee ffffff*2 006500",
    "006500 ffffff*7 fcfcfc 292929 181818 f8f8f8 ffffff 006500",
    "006500 ffffff*7 a7a7a7 000000 737373 ffffff*2 006500",
    "006500 ffffff*3 fefefe ffffff*2 fcfcfc 292929 090909 e8e8e8 ffffff*2 006500",
    "006500 ffffff e8e8e8 505050 8b8b8b ffffff*2 a7a7a7 000000 737373 ffffff*3 006500",
    "006500 ffffff f4f4f4 191919 0e0e0e eaeaea fcfcfc 292929 090909 e8e8e8 ffffff*3 006500",
    "006500 ffffff*2 9f9f9f 000000 696969 a7a7a7 000000 737373 ffffff*4 006500",
    "006500 ffffff*2 fdfdfd 323232 000000 000000 090909 e8e8e8 ffffff*4 006500",
    "006500 ffffff*3 c2c2c2 000000 000000 737373 ffffff*5 006500",
    "006500 ffffff*4 696969 282828 e8e8e8 ffffff*5 006500",
    "006500 ffffff*12 006500",
    "107310 006500*12 107310",
  ],
};

// The speed box, 49 × 21: the field (its text drawn by the field itself), the separator, the
// arrow's button with its shading and the arrow.
export const COMBO_BOX = [
  ". 187818 207420 005b00*43 247224 217521 .",
  "187818 649c64 ededed*26 006500 fdfdfd*18 619a61 187818",
  "207420 ffffff*27 006500 fcfcfc*19 207420",
  "005b00 ffffff*27 006500 fbfbfb*19 005b00",
  "005b00 ffffff*27 006500 fafafa*18 fbfbfb 005b00",
  "005b00 ffffff*27 006500 f9f9f9*18 fafafa 005b00",
  "005b00 ffffff*27 006500 f8f8f8*18 f9f9f9 005b00",
  "005b00 ffffff*27 006500 f8f8f8*18 f9f9f9 005b00",
  "005b00 ffffff*27 006500 f7f7f7*4 e4e4e4 aaaaaa*7 e4e4e4 f7f7f7*5 f8f8f8 005b00",
  "005b00 ffffff*27 006500 f6f6f6*5 a9a9a9 5c5c5c*5 a9a9a9 f6f6f6*6 f7f7f7 005b00",
  "005b00 ffffff*27 006500 f5f5f5*6 a8a8a8 5b5b5b*3 a8a8a8 f5f5f5*7 f6f6f6 005b00",
  "005b00 ffffff*27 006500 f4f4f4*7 a7a7a7 5b5b5b a7a7a7 f4f4f4*8 f5f5f5 005b00",
  "005b00 ffffff*27 006500 f3f3f3*8 cdcdcd f3f3f3*9 f4f4f4 005b00",
  "005b00 ffffff*27 006500 f2f2f2*18 f4f4f4 005b00",
  "005b00 ffffff*27 006500 f1f1f1*18 f3f3f3 005b00",
  "005b00 ffffff*27 006500 f0f0f0*18 f2f2f2 005b00",
  "005b00 ffffff*27 006500 efefef*18 f1f1f1 005b00",
  "005b00 ffffff*27 006500 eeeeee*18 f0f0f0 005b00",
  "207420 ffffff*27 006500 ededed*17 efefef eeeeee 207420",
  "187818 639b63 ffffff*26 006500 eeeeee*17 ededed 5a945a 187818",
  ". 187818 207420 005b00*43 217021 1f731f .",
];
export const COMBO_FIELD_WIDTH = 28;  // the field, up to the separator

// A text box of any size: a rounded one-pixel edge in the form's green darkened, a line of
// shade under the top edge, white inside.
export function textBoxRows(width, height) {
  const inner = (n) => `ffffff*${n}`;
  const rows = [
    `. 006c00 006400 005b00*${width - 6} 006400 006c00 .`,
    `006c00 649c64 ededed*${width - 4} 639b63 006c00`,
    `006400 ${inner(width - 2)} 006400`,
  ];
  for (let y = 3; y < height - 3; ++y) rows.push(`005b00 ${inner(width - 2)} 005b00`);
  rows.push(`006400 ${inner(width - 2)} 006400`,
            `006c00 639b63 ${inner(width - 4)} 629b62 006c00`,
            `. 006c00 006400 005b00*${width - 6} 006400 006c00 .`);
  return rows;
}

// Each pixel's colour as "rrggbb", null where the container shows through.
export function pixelsOf(rows) {
  return rows.map((row) => row.split(" ").flatMap((cell) => {
    const [colour, count] = cell.split("*");
    return Array(Number(count ?? 1)).fill(colour === "." ? null : colour);
  }));
}

function canvasOf(rows) {
  const cells = pixelsOf(rows);
  const width = cells[0].length;
  const image = new ImageData(width, cells.length);
  cells.forEach((row, y) => row.forEach((colour, x) => {
    if (colour === null) return;
    const rgb = parseInt(colour, 16);
    image.data.set([rgb >> 16, (rgb >> 8) & 255, rgb & 255, 255], 4 * (y * width + x));
  }));
  const canvas = document.createElement("canvas");
  canvas.width = image.width;
  canvas.height = image.height;
  canvas.getContext("2d").putImageData(image, 0, 0);
  return canvas;
}

// A text box's edges as a canvas, for the graph's picture.
export function textBoxCanvas(width, height) {
  return canvasOf(textBoxRows(width, height));
}
