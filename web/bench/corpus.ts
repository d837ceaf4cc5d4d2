// Sample Uzbek prose for the engine benchmark, in both scripts and mixed.

export const CYRILLIC_PARAGRAPHS: readonly string[] = [
  "Ўзбекистон Марказий Осиёнинг қоқ марказида жойлашган. Пойтахти — Тошкент шаҳри. " +
    "Мамлакатда ўн икки вилоят, Қорақалпоғистон Республикаси ва Тошкент шаҳри бор. " +
    "Ўзбек тили давлат тили ҳисобланади. Ёз иссиқ, қиш эса нисбатан юмшоқ келади. " +
    "Қишлоқ хўжалигида пахта, ғалла, мева ва сабзавот етиштирилади. Самарқанд, Бухоро ва " +
    "Хива қадимий шаҳарлар бўлиб, улар Буюк Ипак йўлида жойлашган.",
  "Кеча биз оилавий цирк томошасига бордик. Болалар жуда хурсанд бўлишди, чунки ҳайвонлар " +
    "ва масхарабозлар уларни кулдирди. Кечқурун уйга қайтиб, ош пишириб, чой ичдик. Эртага " +
    "эса мактабда янги ўқув йили бошланади, шунинг учун ҳамма эрта ётди. Поезд соат еттида " +
    "жўнайди, объект қурилиши эса ноябрда тугайди.",
  "Бозорда олма, узум, анор ва қовун сотилади. Сотувчилар харидорларни чақириб, мевалардан " +
    "татиб кўришни таклиф қилади. Нархлар ҳар куни ўзгаради, лекин яхши маҳсулотнинг " +
    "харидори доим топилади. Мен икки килограмм узум ва битта катта тарвуз олдим.",
];

export const OLD_LATIN_PARAGRAPHS: readonly string[] = [
  "O'zbekiston Respublikasi mustaqil davlat bo'lib, 1991-yil 31-avgustda o'z mustaqilligini " +
    "e'lon qilgan. Toshkent — mamlakatning eng yirik shahri va poytaxti. Shahar ko'chalarida har " +
    "kuni minglab odamlar ishga shoshiladi. G'alla o'rimi yozning eng qizg'in pallasiga to'g'ri keladi.",
  "Bugun ertalab choy ichib, gazeta o‘qidim. Yangiliklarda ta’lim tizimidagi o‘zgarishlar " +
    "haqida so‘z borardi. Maktab o‘quvchilari uchun yangi darsliklar chop etilibdi. Kechqurun " +
    "do‘stlarim bilan choyxonada uchrashib, shaxmat o‘ynadik.",
];

export const MIXED_PARAGRAPHS: readonly string[] = [
  "Salom, дўстим! Bugun Тошкентда ob-havo yaxshi, ertaga эса yomg'ir yog'ishi mumkin. " +
    "Men sizga «Ўзбекистон тарихи» kitobini olib keldim, o'qib chiqing.",
];

/** Paragraphs of both scripts, repeated until the text holds at least `minUnits` UTF-16 units. */
export function buildCorpus(paragraphs: readonly string[], minUnits: number): string {
  const block = paragraphs.join("\n") + "\n";
  return block.repeat(Math.ceil(minUnits / block.length));
}
