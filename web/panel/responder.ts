// Answers the host's transform requests with the engine's spelling of each word, or with the
// word as typed when the word guard finds it is not Uzbek.
import { type PageGuard, pageGuard } from "../guard/pageGuard";
import { COMMANDS, EVENTS } from "./contract";
import { currentHost } from "./host";

export const TRANSFORM_REQUEST_EVENT = EVENTS.transform_request.name;
const REQUEST = EVENTS.transform_request.payload;
const SUBMIT = COMMANDS.submit_transform;

/**
 * Subscribes for the lifetime of the page. Every request is answered, even when
 * the word comes back unchanged; the host decides whether to retype it. The
 * engine is synchronous, so answers leave in the order the requests arrived.
 */
export function startTransformResponder(guard: PageGuard = pageGuard): void {
  const host = currentHost();
  if (!host) return;
  host.listen(TRANSFORM_REQUEST_EVENT, (payload) => {
    // A malformed request gets no answer; the host gives up on it after its time limit.
    if (typeof payload !== "object" || payload === null) return;
    const request = payload as Record<string, unknown>;
    const word = request[REQUEST.word];
    if (typeof word !== "string") return;
    // Older hosts send neither member: no terminator before the word, and the same field.
    const after = request[REQUEST.after];
    const output = guard.output({
      word,
      after: typeof after === "string" ? after : "",
      fresh: request[REQUEST.fresh] === true,
    });
    // One way: the host waits for the answer, not the page for the host, and a lost answer is
    // covered by the host's time limit.
    host.send(SUBMIT.name, { [SUBMIT.args.id]: request[REQUEST.id], [SUBMIT.args.output]: output });
  });
}
