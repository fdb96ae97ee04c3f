/*
 * The service's last answer is kept whole in m_answer, and the rows, chips, categories, codes and
 * names are derived from it. A load ends in take(), which replaces the answer and rebuilds the
 * rows; a filter change rebuilds them from the same answer without a request. Approvals, removals,
 * photos and new nominees each become a form that goes through the one Saver to send(). The add
 * sheet keeps its photo and error in the screen until resetSheet() clears them.
 */
#include "ui/organizer_screens/nominees/nominees_screen.h"

#include "core/app_state.h"
#include "core/fields.h"
#include "ui/common/formats.h"
#include "ui/organizer_screens/nominees/nominee_photo.h"
#include "ui/organizer_screens/nominees/nominees_rules.h"

#include <QPointer>

using namespace fields;

namespace {
const QString path = QStringLiteral("padmin/nominees");
}

NomineesScreen::~NomineesScreen() = default;

void NomineesScreen::start()
{
    m_loader = makeLoader([this] { return fetch(); });
    m_saver = new Saver(this);
    // The last name list gives the fields that QML can read from a row, and "id" is the key that
    // tells rows apart. A field added in nominees_rules::listRows must be named here too if the
    // page is to show it.
    m_rows = new MapListModel({QStringLiteral("kind"), QStringLiteral("name"), QStringLiteral("status"),
                               QStringLiteral("code"), QStringLiteral("photo"), QStringLiteral("votes"),
                               QStringLiteral("memberId")},
                              QStringLiteral("id"), this);
    connect(m_saver, &Saver::busyChanged, this, &NomineesScreen::busyChanged);
    connect(m_loader, &Loader::changed, this, &NomineesScreen::take);
}

QCoro::Task<QVariant> NomineesScreen::fetch()
{
    const QJsonObject answer = co_await state()->api().get(QStringLiteral("nominees"));
    co_return QVariant(answer);
}

void NomineesScreen::take()
{
    // The loader also signals changes that bring no result; the earlier answer then stays on the
    // page.
    if (!m_loader->hasResult())
        return;
    m_answer = m_loader->result().toJsonObject();
    showRows();
    emit loaded();
    emit chipsChanged();
}

void NomineesScreen::showRows()
{
    m_rows->setRows(nominees_rules::listRows(objects(m_answer, "categories"), objects(m_answer, "nominees"), m_filter));
}

void NomineesScreen::setFilter(const QString &filter)
{
    // An unknown key is ignored, since it would match no status and leave an empty list with no
    // chip selected.
    if (filter == m_filter || !nominees_rules::filters().contains(filter))
        return;
    m_filter = filter;
    showRows();
    emit filterChanged();
    emit chipsChanged();
}

QVariantList NomineesScreen::chips() const
{
    // The numbers come from the service's counts, not from the rows, so they do not change with
    // the filter, and a nominee listed under two categories does not add to them twice.
    const QJsonObject counts = object(m_answer, "counts");
    QVariantList out;
    for (const QString &key : nominees_rules::filters()) {
        const QString label = state()->t(nominees_rules::filterLabelKey(key)) + QStringLiteral(" (") +
                              formats::fmtNum(number(counts, key)) + QLatin1Char(')');
        out.append(QVariantMap{{QStringLiteral("key"), key},
                               {QStringLiteral("label"), label},
                               {QStringLiteral("selected"), key == m_filter}});
    }
    return out;
}

int NomineesScreen::pendingCount() const
{
    return int(whole(object(m_answer, "counts"), "pending"));
}

bool NomineesScreen::noCategories() const
{
    // False until a result is in; otherwise the page would report missing categories while the
    // first load is still running.
    return m_loader && m_loader->hasResult() && objects(m_answer, "categories").isEmpty();
}

QVariantList NomineesScreen::categories() const
{
    QVariantList out;
    for (const QJsonObject &c : objects(m_answer, "categories"))
        out.append(QVariantMap{{QStringLiteral("id"), fields::text(c, "id")},
                               {QStringLiteral("name"), fields::text(c, "name")}});
    return out;
}

QStringList NomineesScreen::initialCategories() const
{
    return nominees_rules::initialCategories(objects(m_answer, "categories"));
}

QString NomineesScreen::nextCode() const
{
    return fields::text(m_answer, "next_code");
}

bool NomineesScreen::hasCamera() const
{
    // The state is tested as well, so that the answer is simply false when there is none yet.
    const ImagePicker *picker = state() ? state()->platform().images : nullptr;
    return picker && picker->hasCamera();
}

QString NomineesScreen::csrf() const
{
    // The token of the loaded list comes first, and the one in the app state is used when the
    // answer has none or holds null. An empty string in the answer still counts as its own token.
    const QString own = fields::text(m_answer, "csrf");
    return m_answer.contains(QLatin1String("csrf")) && !m_answer.value(QLatin1String("csrf")).isNull()
               ? own
               : state()->csrf();
}

QString NomineesScreen::nameOf(const QVariant &memberId) const
{
    const QString id = fields::text(memberId);
    for (const QJsonObject &n : objects(m_answer, "nominees")) {
        if (fields::text(n, "id") == id)
            return fields::text(n, "name");
    }
    // Reached when the nominee is not in the last answer, for example before the first load.
    return {};
}

QVariantList NomineesScreen::menuFor(const QString &status, bool hasPhoto) const
{
    QVariantList out;
    for (const QString &key : nominees_rules::menuKeys(status, hasPhoto))
        out.append(QVariantMap{{QStringLiteral("key"), key},
                               {QStringLiteral("label"), state()->t(key)},
                               {QStringLiteral("danger"), key == QLatin1String("delete")}});
    return out;
}

// Starts the write and drops its result, as the other calls for QML do; code that needs the
// outcome awaits the version ending in Now.
void NomineesScreen::approve(const QVariant &memberId)
{
    writeNow(QStringLiteral("approve_nominee"), memberId);
}

void NomineesScreen::reject(const QVariant &memberId)
{
    writeNow(QStringLiteral("reject_nominee"), memberId);
}

void NomineesScreen::remove(const QVariant &memberId)
{
    writeNow(QStringLiteral("delete_nominee"), memberId);
}

void NomineesScreen::approveAll()
{
    approveAllNow();
}

void NomineesScreen::pickPhoto(const QVariant &memberId, bool fromCamera)
{
    pickPhotoNow(memberId, fromCamera);
}

void NomineesScreen::add(const QVariantMap &form)
{
    addNow(form);
}

// The form, token included, is fixed before the save starts and copied into the write, so a reload
// in between does not change what is sent. An empty id is refused here, because the request would
// name no member.
QCoro::Task<bool> NomineesScreen::writeNow(QString action, QVariant memberId)
{
    if (busy() || fields::text(memberId).isEmpty())
        co_return false;
    const Params form = nominees_rules::memberWrite(action, memberId, csrf());
    const Saver::Write write = [this, form] { return send(form, QString()); };
    co_return co_await m_saver->save(write);
}

QCoro::Task<bool> NomineesScreen::approveAllNow()
{
    // The count is from the last load, so nothing is sent when that list had nobody waiting.
    if (busy() || pendingCount() <= 0)
        co_return false;
    const Params form = nominees_rules::approveAll(csrf());
    const Saver::Write write = [this, form] { return send(form, QString()); };
    co_return co_await m_saver->save(write);
}

QString NomineesScreen::workDir()
{
    // The folder is made when first needed and then reused. Scaled copies must outlast the upload
    // that reads them, and QTemporaryDir deletes the folder with its contents when it is
    // destroyed.
    if (!m_work)
        m_work = std::make_unique<QTemporaryDir>();
    return m_work->isValid() ? m_work->path() : QString();
}

// Serves both a card and the add sheet: with a member id the photo is sent at once, without one it
// is only kept for the sheet. Picking and preparing come before the save, so a cancelled pick or
// an unusable picture never reaches the service.
QCoro::Task<bool> NomineesScreen::pickPhotoNow(QVariant memberId, bool fromCamera)
{
    ImagePicker *picker = state()->platform().images;
    if (busy() || !picker)
        co_return false;
    // The picker can stay open for long, and the screen may be closed meanwhile. The pointer is
    // tested before any member is touched again.
    QPointer<NomineesScreen> self(this);
    m_picking = true;
    emit busyChanged();
    QString picked;
    bool failed = false;
    try {
        // The camera is asked for only where there is one; otherwise the picker is called without
        // it.
        picked = co_await picker->pickImage(fromCamera && picker->hasCamera());
    } catch (...) {
        // A picker that breaks down is told, never the end of the program.
        failed = true;
    }
    if (!self)
        co_return false;
    // Cleared before the outcome is looked at, so that a failed or cancelled pick does not leave
    // the flag set.
    m_picking = false;
    emit busyChanged();
    if (failed) {
        toast(state()->t(QStringLiteral("photo_pick_failed")), false);
        co_return false;
    }
    // An empty path means nothing was picked, which needs no message.
    if (picked.isEmpty())
        co_return false;
    const nominee_photo::Prepared photo = nominee_photo::prepare(picked, workDir());
    if (!photo.errorKey.isEmpty()) {
        toast(state()->t(photo.errorKey), false);
        co_return false;
    }
    const QString id = fields::text(memberId);
    // The sheet's nominee does not exist yet, so there is no member to attach the photo to; addNow
    // sends it with the form.
    if (id.isEmpty()) {
        m_sheetPhoto = photo.path;
        emit sheetChanged();
        co_return true;
    }
    const Params form = nominees_rules::memberWrite(QStringLiteral("set_photo"), id, csrf());
    const QString file = photo.path;
    const Saver::Write write = [this, form, file] { return send(form, file); };
    co_return co_await m_saver->save(write);
}

// Must run before the sheet is used for another person: addNow does not clear the photo after a
// success, so the next nominee would be sent with the previous one's picture.
void NomineesScreen::resetSheet()
{
    m_sheetPhoto.clear();
    m_sheetError.clear();
    emit sheetChanged();
}

QCoro::Task<bool> NomineesScreen::addNow(QVariantMap form)
{
    if (busy())
        co_return false;
    nominees_rules::NewNominee nominee;
    nominee.firstName = form.value(QStringLiteral("firstName")).toString();
    nominee.lastName = form.value(QStringLiteral("lastName")).toString();
    nominee.code = form.value(QStringLiteral("code")).toString();
    nominee.phone = form.value(QStringLiteral("phone")).toString();
    for (const QVariant &id : form.value(QStringLiteral("categories")).toList())
        nominee.categoryIds.append(fields::text(id));
    // A form without this key counts as SMS on, the same default as in NewNominee.
    nominee.sms = form.value(QStringLiteral("sms"), true).toBool();
    // Tested before anything is sent, and the message goes into the sheet, where the choice is
    // made.
    if (nominee.categoryIds.isEmpty()) {
        m_sheetError = state()->t(QStringLiteral("choose_category"));
        emit sheetChanged();
        co_return false;
    }
    m_sheetError.clear();
    emit sheetChanged();
    const Params post = nominees_rules::addNominee(nominee, csrf());
    const QString file = m_sheetPhoto;
    const Saver::Write write = [this, post, file] { return send(post, file); };
    QPointer<NomineesScreen> self(this);
    Saver::Report report;
    // The callback may run after the screen is closed, so it holds the guarded pointer instead of
    // this.
    report.refused = [self](const QString &message) {
        if (!self)
            return;
        self->m_sheetError = message;
        emit self->sheetChanged();
    };
    const bool saved = co_await m_saver->save(write, report);
    if (saved && self)
        emit added();
    co_return saved;
}

// An empty photo path sends a plain form, any other path an upload with the file. Both return the
// service's message, which the Saver receives as the result of the write.
QCoro::Task<QString> NomineesScreen::send(Params form, QString photo)
{
    QJsonObject answer;
    if (photo.isEmpty()) {
        answer = co_await state()->api().form(path, form);
    } else {
        try {
            answer = co_await state()->api().upload(form, photo);
        } catch (const UploadFileError &) {
            // A file that can no longer be read when the upload starts is reported as an
            // ApiException with a translated text, the same one nominee_photo::prepare leads to
            // for an unreadable file.
            throw ApiException{state()->t(QStringLiteral("photo_unreadable")), 0, false, {}};
        }
    }
    co_return fields::text(answer, "message");
}
