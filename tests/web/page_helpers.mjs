// Small helpers that several of the page's tests share.
import { createServer } from "node:net";

// A TCP port on 127.0.0.1 that nothing listens on at this moment.
export function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Gives the page `window.pictureContext(src)`: a picture (a PNG's data: URL, a file's URL)
// decoded by the browser itself and drawn on a canvas of its size, whose 2D context it returns.
export function readPicturesIn(page) {
  return page.evaluate(() => {
    window.pictureContext = async (src) => {
      const image = new Image();
      image.src = src;
      await image.decode();
      const canvas = document.createElement("canvas");
      canvas.width = image.naturalWidth;
      canvas.height = image.naturalHeight;
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      return context;
    };
  });
}
