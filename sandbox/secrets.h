#pragma once

#include <QString>

// Random tokens, codes and password hashes.
namespace Secrets {
QString randomHex(int bytes);
QString sixDigits();
// "salt$sha256(salt + password)"
QString hashPassword(const QString &password);
bool checkPassword(const QString &password, const QString &stored);
} // namespace Secrets
