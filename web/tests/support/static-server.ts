// A tiny static file server for the built page, on a free local port.
import { readFile } from "node:fs/promises";
import { createServer, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import { extname, join, normalize, sep } from "node:path";
import { DICTIONARY_DIR, DICTIONARY_FILES } from "../../guard/systemDictionaries";

const TYPES: Record<string, string> = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".svg": "image/svg+xml",
  ".png": "image/png",
};

export interface StaticServer {
  url: string;
  /** Paths requested so far, in order. */
  requests: string[];
  close(): Promise<void>;
}

// The system dictionaries under "/dictionaries/", as the host serves them to the page.
const DICTIONARY_PREFIX = "/dictionaries/";
const DICTIONARY_NAMES = new Set<string>(Object.values(DICTIONARY_FILES));

export async function serveFolder(root: string): Promise<StaticServer> {
  const requests: string[] = [];
  const server: Server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url ?? "/", "http://localhost").pathname);
    requests.push(path);
    const dictionary = path.startsWith(DICTIONARY_PREFIX) ? path.slice(DICTIONARY_PREFIX.length) : null;
    const file =
      dictionary !== null && DICTIONARY_NAMES.has(dictionary)
        ? join(DICTIONARY_DIR, dictionary)
        : normalize(join(root, path.endsWith("/") ? `${path}index.html` : path));
    if (dictionary === null && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    readFile(file).then(
      (body) => {
        response.writeHead(200, { "content-type": TYPES[extname(file)] ?? "application/octet-stream" });
        response.end(body);
      },
      () => response.writeHead(404).end(),
    );
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address() as AddressInfo;
  return {
    url: `http://127.0.0.1:${port}/`,
    requests,
    close: () => new Promise((resolve) => server.close(() => resolve())),
  };
}
