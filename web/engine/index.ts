export function transliterate_text(text: string): string {
  return text;
}
