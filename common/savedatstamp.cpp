/*
 * Joins the date, weekday and time of one moment, separated by single spaces.
 */
#include "savedatstamp.h"

#include "weekdaytext.h"

namespace kivora {

std::string savedAtStamp(const LocalDateTime &moment)
{
    return moment.dateText() + ' ' + weekdayText(moment.weekday()) + ' ' + moment.timeText();
}

}  // namespace kivora
