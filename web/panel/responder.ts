// Answers the host's transform requests with the engine's spelling of each word.
import { transliterate_text } from "../engine";
import { currentHost } from "./host";

export const TRANSFORM_REQUEST_EVENT = "imlovar://transform-request";

interface TransformRequest {
  id: unknown;
  word: string;
}

function isTransformRequest(payload: unknown): payload is TransformRequest {
  return (
    typeof payload === "object" &&
    payload !== null &&
    typeof (payload as { word?: unknown }).word === "string"
  );
}

/**
 * Subscribes for the lifetime of the page. Every request is answered, even when
 * the word comes back unchanged; the host decides whether to retype it. The
 * engine is synchronous, so answers leave in the order the requests arrived.
 */
export function startTransformResponder(): void {
  const host = currentHost();
  if (!host) return;
  host.listen(TRANSFORM_REQUEST_EVENT, (payload) => {
    // A malformed request gets no answer; the host gives up on it after its time limit.
    if (!isTransformRequest(payload)) return;
    const output = transliterate_text(payload.word);
    // One way: the host waits for the answer, not the page for the host, and a lost answer is
    // covered by the host's time limit.
    host.send("submit_transform", { id: payload.id, output });
  });
}
