#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Where the service is. The build setting is the default (empty: the demo, with the stand-in service the
// program starts itself); whoever starts the program may name another address, with `--service URL` or
// the KELVORA_SERVICE_URL variable, under the same rules.
struct ServiceAddress
{
    QUrl url;        // empty: the demo
    QString source;  // where it came from: "--service", "KELVORA_SERVICE_URL" or "the build setting"
    QString problem; // why it was refused; empty when it was accepted
};

// Why `text` cannot be the service's base address, or an empty text when it can: an https:// address
// (http:// only on a loopback address: the stand-in service on this computer) with a host and a path
// that ends in "/", without user name, password, query or fragment.
QString serviceAddressProblem(const QString &text);

// The option wins over the variable (when set and not empty), which wins over the build setting.
ServiceAddress chooseServiceAddress(const std::optional<QString> &option, const QString &variable,
                                    const QString &built);
