#pragma once

#include <QString>

// Phone numbers as the service keeps them: ten digits in the national form, 06... or 07...
namespace Phone {
// The national form, in ASCII digits, of a number written in any usual way ("+255 712 345 678",
// "0712-345678", "712345678", or with another script's digits); "" when it is not a mobile number.
QString normalize(const QString &typed);
// "0712 345 678", for messages.
QString display(const QString &normalized);
} // namespace Phone
