/*
 * Joins date, weekday and time of one moment with single blanks.
 */
#include "core/formats/savedatstamp.h"

#include "core/time/weekdaytext.h"

namespace kivora {

std::string savedAtStamp(const LocalDateTime &moment)
{
    return moment.dateText() + ' ' + weekdayText(moment.weekday()) + ' ' + moment.timeText();
}

}  // namespace kivora
