#pragma once

#include "db.h"

#include <QByteArray>
#include <QJsonObject>

// The sandbox-only control of simulated mobile-money prompts ("_sandbox/payment"): what the next prompts'
// payers do, and the prompts sent so far. `status` is set to the HTTP status of the answer.
QJsonObject paymentControl(const Db &db, const QByteArray &method, const QJsonObject &body, int *status);
