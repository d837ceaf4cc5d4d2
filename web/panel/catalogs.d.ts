// Built from po/*.po by tools/poCatalogs.ts: language → (English text → translation).
declare module "virtual:imlovar-catalogs" {
  const catalogs: Record<string, Record<string, string>>;
  export default catalogs;
}
