#include "app/run.hpp"

int main() { imlovar::app::run(); }
