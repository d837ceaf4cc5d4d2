// The names the page shares with the host: events, commands with their arguments, and shell
// operations. They come from web/contract.json, which the host's build reads too.
import { commands, events, shell_operations } from "../contract.json";

export const COMMANDS = commands;
export const EVENTS = events;
export const SHELL_OPERATIONS = shell_operations;
