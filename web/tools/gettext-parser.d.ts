// The part of gettext-parser's interface the build uses (the package ships no types).
declare module "gettext-parser" {
  interface Entry {
    msgid: string;
    msgstr: string[];
    comments?: { reference?: string; flag?: string };
  }
  interface Parsed {
    translations: Record<string, Record<string, Entry>>;
  }
  const parser: { po: { parse(input: Buffer | string): Parsed } };
  export default parser;
}
