// Placeholder until the panel lands.
export {};
