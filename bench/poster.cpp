// The poster: the 1080 by 1920 PNG of a campaign poster with a photo, the award's logo and the QR code,
// made the way the share button makes it.
#include "page_window.h"
#include "ui/poster_screen/poster_screen.h"

#include <QCoroTask>
#include <QImage>

#include <cstdio>

namespace bench {

// Opens the poster page once, waits for its pictures, then captures the same item again and again.
// The first capture is reported on its own, and the median of the others is held against the
// limit.
void measurePoster(const Options &options, const QUrl &standIn, Results &results)
{
    PageWindow view(standIn);
    // Paths are appended without a slash of their own, so the service's URL has to end in one.
    const QString base = standIn.toString();
    const QVariantMap args{{QStringLiteral("kind"), QStringLiteral("campaign")},
                           {QStringLiteral("award"), QStringLiteral("Tuzo za Muziki Tanzania 2025")},
                           {QStringLiteral("category"), QStringLiteral("Msanii Bora wa Kiume")},
                           {QStringLiteral("name"), QStringLiteral("Jabali Sauti")},
                           {QStringLiteral("link"), base + QStringLiteral("a/4CC1EF/search?n=TM01&ref=poster")},
                           {QStringLiteral("logo"), base + QStringLiteral("media/logo-music.png")},
                           {QStringLiteral("photo"), base + QStringLiteral("media/person-01.png")},
                           {QStringLiteral("code"), QStringLiteral("TM01")}};
    QString error;
    if (!view.open(QStringLiteral("qrc:/Kelvora/ui/poster_screen/PosterScreenPage.qml"), {420, 860}, args, &error)) {
        results.fail(QStringLiteral("Poster not measured: the page did not load: ") + error);
        return;
    }
    auto *screen = view.page()->property("screen").value<PosterScreen *>();
    auto *picture = view.page()->property("picture").value<QQuickItem *>();
    // Waiting for the pictures first keeps their loading out of the timed captures; after 30
    // seconds the measurement is given up.
    if (!screen || !picture || !waitUntil([&] { return screen->ready() && view.window()->isExposed(); }, 30000)) {
        results.fail(QStringLiteral("Poster not measured: its pictures did not load"));
        return;
    }
    QList<double> times;
    QByteArray png;
    // One extra round makes up for the first being kept apart: with 5 runs there are 6 captures
    // and the median is of 5.
    for (int run = 0; run < options.runs + 1; ++run) {
        const double start = nowMs();
        // The clock covers the whole wait, until the finished PNG bytes are back.
        png = QCoro::waitFor(PosterScreen::capture(picture));
        const double ms = nowMs() - start;
        if (png.isEmpty()) {
            results.fail(QStringLiteral("Poster not measured: the picture could not be captured"));
            return;
        }
        if (run == 0)
            results.add(QStringLiteral("Poster PNG, first one, ms"), fixed(ms, 0));
        else
            times.append(ms);
    }
    // Decoding the last capture proves that the bytes are a PNG of full size, since data that does
    // not decode gives a null image of size 0 by 0. It happens outside the timed part.
    const QImage image = QImage::fromData(png, "PNG");
    if (image.size() != QSize(1080, 1920)) {
        results.fail(QStringLiteral("Poster not measured: the picture was %1 by %2, not 1080 by 1920")
                         .arg(image.width())
                         .arg(image.height()));
        return;
    }
    // The limit is checked on the unrounded median, so 80.3 ms fails although it is printed
    // without decimals.
    const double m = median(times);
    results.add(QStringLiteral("Poster PNG 1080x1920, ms (median of %1 after the first)").arg(times.size()),
                fixed(m, 0), QStringLiteral("<= 80"), m <= 80);
    std::fprintf(stderr, "poster: %lld bytes\n", static_cast<long long>(png.size()));
}

} // namespace bench
