#pragma once

#include "core/platform.h"

// The protected storage of the desktop: the system keychain (Secret Service on Linux,
// Credential Manager on Windows), under the service name "Kelvora".
class KeychainStore : public SecureStore
{
public:
    explicit KeychainStore(QString service = QStringLiteral("Kelvora"));
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;

private:
    QString m_service;
};
