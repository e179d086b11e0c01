/*
 * Maps slots 1 to 3 to their numerals; another value, such as 0, gives a null QString.
 */
#include "app/notenames.h"

namespace kivora {

QString noteNumeral(NoteSlot slot)
{
    switch (slot) {
    case 1: return QStringLiteral("一");
    case 2: return QStringLiteral("二");
    case 3: return QStringLiteral("三");
    default: return {};
    }
}

}  // namespace kivora
