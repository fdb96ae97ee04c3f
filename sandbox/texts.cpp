/*
 * Turns a message key into a sentence in the user's language. `get` looks the key up in one
 * constant table, picks the English or the Swahili wording, and fills the placeholders with the
 * caller's values in a copy of its own. The table is built on first use and shared by later calls,
 * which only read it. A key that is not in the table is logged and comes back as the text itself,
 * so a lookup does not stop the request that needed it.
 */
#include "texts.h"

#include "log.h"

#include <QHash>

namespace {

// One message in both languages. The table's rows fill the two members by position, so English has
// to come first in each row: two swapped strings would still compile and only show up as the wrong
// language on the screen. The members are bare pointers because they point at string literals,
// which live as long as the program; nothing here owns or frees them. Text built at run time must
// not be stored this way.
struct Text
{
    const char *en;
    // Also the fallback for a language code that is not exactly "en", so a row needs it even where
    // both languages read the same, as in "site_title". Left out, the pointer would be null and
    // the message would come out empty.
    const char *sw;
};

// Hands out a reference to the single hash, not a copy. `get` depends on this: it calls the
// function more than once and compares an iterator from one call with the end from another, which
// is only valid within the same container. The hash is constant, so iterators and references into
// it stay good after the call.
const QHash<QString, Text> &table()
{
    // Built when the function is first called, so it is ready even for a caller that runs while
    // other globals are still being set up, and the language makes that first build happen once
    // even with several threads. Keys are matched exactly, including case, and the order of rows
    // has no effect on lookups. Keys must be unique: a repeated one compiles, and the later row
    // silently takes the place of the earlier. Placeholder names are a contract with the calling
    // code: "sms_code_text" needs {code} and {minutes}, the names `Sms::issue` passes, and a
    // renamed placeholder has to change in both languages and at the caller together.
    static const QHash<QString, Text> texts{
        // The envelope and the session
        {"bad_request", {"The request could not be read.", "Ombi halikuweza kusomeka."}},
        {"bad_json", {"The request body is not a JSON object.", "Maudhui ya ombi si kitu cha JSON."}},
        {"too_large", {"The request is too large (at most 1 MB).", "Ombi ni kubwa mno (kikomo ni MB 1)."}},
        {"head_too_large", {"The request headers are too large.", "Vichwa vya ombi ni vikubwa mno."}},
        {"length_required", {"Send the request with a Content-Length.", "Tuma ombi likiwa na Content-Length."}},
        {"no_action", {"The request names no action.", "Ombi halitaji kitendo chochote."}},
        {"unknown_action", {"Unknown action \"{action}\".", "Kitendo \"{action}\" hakijulikani."}},
        {"use_get", {"\"{action}\" is read with GET.", "\"{action}\" husomwa kwa GET."}},
        {"use_post", {"\"{action}\" is sent with POST.", "\"{action}\" hutumwa kwa POST."}},
        {"no_token",
         {"This device is not registered. Restart the app.", "Kifaa hiki hakijasajiliwa. Fungua programu upya."}},
        {"bad_token",
         {"Your session has ended. Restart the app.", "Muda wa kikao chako umekwisha. Fungua programu upya."}},
        {"unknown_device",
         {"This device is not recognised. Close the app and open it again.",
          "Kifaa hiki hakitambuliki. Funga programu kisha uifungue tena."}},
        {"form_type", {"This form takes URL-encoded fields.", "Fomu hii inapokea sehemu za aina ya URL-encoded."}},
        {"csrf_missing",
         {"The form token is missing. Reload the screen and try again.",
          "Tokeni ya fomu haipo. Pakia skrini upya kisha ujaribu tena."}},
        {"csrf_wrong",
         {"The form token is wrong or has expired. Reload the screen and try again.",
          "Tokeni ya fomu si sahihi au imepitwa na muda. Pakia skrini upya kisha ujaribu tena."}},
        {"field_text", {"The field \"{field}\" must be text.", "Sehemu \"{field}\" lazima iwe maandishi."}},
        {"field_number",
         {"The field \"{field}\" must be a whole number.", "Sehemu \"{field}\" lazima iwe namba kamili."}},
        {"internal",
         {"Something went wrong on the server. Please try again.",
          "Hitilafu imetokea kwenye seva. Tafadhali jaribu tena."}},
        {"not_found", {"Not found.", "Haikupatikana."}},
        {"error", {"The request failed.", "Ombi halikufanikiwa."}},
        {"page_saved", {"Saved.", "Imehifadhiwa."}},
        {"site_title", {"Kelvora", "Kelvora"}},
        {"site_footer",
         {"Kelvora sandbox: a stand-in for the voting service, for demonstrations and tests.",
          "Kelvora sandbox: mbadala wa huduma ya kupiga kura, kwa maonyesho na majaribio."}},
        // Accounts
        {"welcome", {"Welcome, {name}.", "Karibu, {name}."}},
        {"login_missing",
         {"Enter your phone number or email and your password.", "Weka namba ya simu au email na nenosiri lako."}},
        {"login_wrong", {"Wrong phone number, email or password.", "Namba ya simu, email au nenosiri si sahihi."}},
        {"choose_account",
         {"This number has several accounts. Choose one.", "Namba hii ina akaunti zaidi ya moja. Chagua moja."}},
        {"choice_missing", {"Choose an account.", "Chagua akaunti."}},
        {"choice_expired", {"This choice has expired. Log in again.", "Chaguo hili limepitwa na muda. Ingia tena."}},
        {"role_voter", {"Voter", "Mpiga kura"}},
        {"role_admin", {"Organizer", "Msimamizi"}},
        {"role_sadmin", {"Super admin", "Msimamizi mkuu"}},
        {"logged_out", {"You have logged out.", "Umetoka kwenye akaunti."}},
        {"login_first", {"Log in first.", "Ingia kwanza."}},
        {"members_screen",
         {"This screen is for members of a members' election.",
          "Skrini hii ni ya wanachama wa uchaguzi wa wanachama."}},
        {"organizers_only", {"The dashboard is for organizers.", "Dashibodi ni ya wasimamizi."}},
        {"no_room", {"Your account has no voting room.", "Akaunti yako haina chumba cha uchaguzi."}},
        {"web_path", {"The page address must be a path of the site.", "Anwani ya ukurasa lazima iwe njia ya tovuti."}},
        {"web_link_used", {"This link has expired or was already used.", "Link hii imepitwa na muda au imeshatumika."}},
        {"web_signed_in", {"Signed in as {name} ({type})", "Umeingia kama {name} ({type})"}},
        {"web_guest", {"Not signed in", "Hujaingia"}},
        {"web_page", {"Page:", "Ukurasa:"}},
        {"site_stand_in",
         {"This page belongs to the service's website, which the sandbox does not imitate.",
          "Ukurasa huu ni wa tovuti ya huduma, ambayo sandbox haiigi."}},
        {"index_intro",
         {"A stand-in for the voting service. Awards open here:", "Mbadala wa huduma ya kupiga kura. Tuzo zilizopo:"}},
        // Awards and the public vote
        {"phase_unknown", {"Unknown filter \"{phase}\".", "Kichujio \"{phase}\" hakijulikani."}},
        {"award_missing", {"Say which award.", "Taja tuzo ipi."}},
        {"award_not_found", {"This award does not exist.", "Tuzo hii haipo."}},
        {"find_missing", {"Type a code.", "Weka code."}},
        {"find_none", {"No award or election has the code {code}.", "Hakuna tuzo wala uchaguzi wenye code {code}."}},
        {"code_word", {"Code", "Code"}},
        {"vote_in_app", {"Vote in the Kelvora app.", "Piga kura kwenye programu ya Kelvora."}},
        {"vote_action", {"Unknown vote step.", "Hatua ya kura haijulikani."}},
        {"vote_choice_missing", {"Say which category and nominee.", "Taja kipengele na mgombea."}},
        {"award_archived", {"This award has been archived.", "Tuzo hii imehifadhiwa kwenye kumbukumbu."}},
        {"voting_ended", {"Voting has ended.", "Kura zimekwisha."}},
        {"voting_not_open", {"Voting has not started yet.", "Kura bado hazijaanza."}},
        {"votes_paid",
         {"Votes for this award are bought on the website.", "Kura za tuzo hii zinanunuliwa kwenye tovuti."}},
        {"category_not_found", {"This category does not exist.", "Kipengele hiki hakipo."}},
        {"nominee_not_found", {"This nominee is not in the category.", "Mgombea huyu hayupo kwenye kipengele hiki."}},
        {"phone_invalid",
         {"Enter a valid phone number, for example 0712345678.", "Weka namba sahihi ya simu, mfano 0712345678."}},
        {"not_registered",
         {"Only registered voters of {award} can vote.",
          "Ni wapiga kura waliosajiliwa wa {award} tu wanaoweza kupiga kura."}},
        {"voter_blocked", {"This number is not allowed to vote.", "Namba hii hairuhusiwi kupiga kura."}},
        {"already_voted",
         {"This number has already voted in {category}.", "Namba hii imeshapiga kura kwenye {category}."}},
        {"sms_limit",
         {"Too many codes for this number. Try again in an hour.",
          "Code nyingi mno kwa namba hii. Jaribu tena baada ya saa moja."}},
        {"sms_code_text",
         {"Kelvora: your code is {code}. It is valid for {minutes} minutes.",
          "Kelvora: code yako ni {code}. Inafanya kazi kwa dakika {minutes}."}},
        {"code_sent",
         {"We sent a code by SMS to {phone}. Type it below.",
          "Tumetuma code kwa SMS kwenda {phone}. Iandike hapa chini."}},
        {"code_none", {"Request a code first.", "Omba code kwanza."}},
        {"code_expired", {"The code has expired. Request a new one.", "Code imepitwa na muda. Omba nyingine."}},
        {"code_wrong", {"Wrong code. Tries left: {n}.", "Code si sahihi. Majaribio yaliyobaki: {n}."}},
        {"code_too_many", {"Too many wrong tries. Request a new code.", "Umekosea mara nyingi mno. Omba code mpya."}},
        {"vote_received",
         {"Your vote for {name} in {category} has been received.",
          "Kura yako kwa {name} kwenye {category} imepokelewa."}},
        // Ballot and results
        {"election_missing", {"Say which election.", "Taja uchaguzi upi."}},
        {"election_other",
         {"This ballot belongs to another election.", "Karatasi hii ya kura ni ya uchaguzi mwingine."}},
        {"member_blocked",
         {"Your membership is waiting for approval; you cannot vote yet.",
          "Uanachama wako unasubiri kuidhinishwa; bado huwezi kupiga kura."}},
        {"choose_each", {"Choose a candidate for {position}.", "Chagua mgombea wa {position}."}},
        {"candidate_invalid",
         {"That candidate is not standing for {position}.", "Mgombea huyo hagombei nafasi ya {position}."}},
        {"no_positions", {"This election has no positions yet.", "Uchaguzi huu bado hauna nafasi."}},
        {"ballot_saved", {"Your votes have been saved.", "Kura zako zimehifadhiwa."}},
        {"ballot_changed", {"Your votes have been changed.", "Kura zako zimebadilishwa."}},
        // The member meeting
        {"meeting_none", {"No meeting is on now.", "Hakuna mkutano unaoendelea sasa."}},
        {"meeting_action", {"Unknown meeting action.", "Kitendo cha mkutano hakijulikani."}},
        {"already_present", {"You are already marked present.", "Umeshathibitishwa kuwa umefika."}},
        {"checked_in", {"You are marked present.", "Umethibitishwa kuwa umefika."}},
        {"checked_in_proxy_ended",
         {"You are marked present. The proxy held by {name} has ended.",
          "Umethibitishwa kuwa umefika. Niaba aliyokuwa nayo {name} imeisha."}},
        {"motion_missing", {"Say which motion.", "Taja hoja ipi."}},
        {"motion_not_found", {"This motion is not part of the meeting.", "Hoja hii si ya mkutano huu."}},
        {"motion_closed", {"Voting on this motion is closed.", "Kura kwenye hoja hii zimefungwa."}},
        {"choice_invalid", {"Choose Yes, No or Abstain.", "Chagua Ndiyo, Hapana au Sijaamua."}},
        {"present_first", {"Check in first to vote.", "Thibitisha kuwa umefika kwanza ili upige kura."}},
        {"proxy_not_held", {"You do not hold this member's proxy.", "Humpigii mwanachama huyu kura kwa niaba."}},
        {"vote_final",
         {"Your vote is already in and cannot be changed.", "Kura yako imeshapokelewa na haiwezi kubadilishwa."}},
        {"proxy_voted", {"The vote for {name} is already in.", "Kura ya {name} imeshapokelewa."}},
        {"vote_in", {"Your vote is in.", "Kura yako imepokelewa."}},
        {"proxy_vote_in", {"Your vote for {name} is in.", "Kura yako kwa niaba ya {name} imepokelewa."}},
        // Decisions
        {"decision_missing", {"Say which decision.", "Taja uamuzi upi."}},
        {"decision_not_found", {"This decision does not exist.", "Uamuzi huu haupo."}},
        {"decision_mismatch", {"The form names two different decisions.", "Fomu inataja maamuzi mawili tofauti."}},
        {"decision_token",
         {"The form token is wrong or has expired. Reload the decision and try again.",
          "Tokeni ya fomu si sahihi au imepitwa na muda. Pakia uamuzi upya kisha ujaribu tena."}},
        {"choose_one", {"Choose one of the answers.", "Chagua moja ya majibu."}},
        {"option_invalid", {"That answer is not one of this decision's.", "Jibu hilo si la uamuzi huu."}},
        {"decision_not_open",
         {"Voting on this decision has not started yet.", "Kura kwenye uamuzi huu bado hazijaanza."}},
        {"decision_closed", {"Voting on this decision is closed.", "Kura kwenye uamuzi huu zimefungwa."}},
        {"decision_not_member",
         {"Only members of this voting room can answer without SMS.",
          "Ni wanachama wa chumba hiki cha uchaguzi tu wanaoweza kujibu bila SMS."}},
        {"decision_members_only",
         {"This decision is for the members of {room}. Use the phone number you registered with.",
          "Uamuzi huu ni wa wanachama wa {room}. Tumia namba ya simu uliyosajiliwa nayo."}},
        {"decision_answered",
         {"An answer from this number is already recorded.", "Jibu kutoka namba hii limeshahifadhiwa."}},
        {"decision_action", {"Unknown answer step.", "Hatua ya jibu haijulikani."}},
        {"answer_recorded", {"Your answer has been recorded.", "Jibu lako limehifadhiwa."}},
        {"answer_in_app", {"Answer in the Kelvora app.", "Jibu kwenye programu ya Kelvora."}},
        {"state_open", {"Voting open", "Kura ziko wazi"}},
        {"state_upcoming", {"Not started", "Bado haijaanza"}},
        {"state_closed", {"Voting closed", "Kura zimefungwa"}},
        // Phases of a room, as the program names them
        {"phase_upcoming", {"Not started", "Bado haujaanza"}},
        {"phase_nomination", {"Nominations open", "Mapendekezo yanaendelea"}},
        {"phase_voting", {"Voting open", "Kura zinaendelea"}},
        {"phase_ended", {"Voting ended", "Kura zimekwisha"}},
    };
    return texts;
}

} // namespace

namespace Texts {

// Works in three steps: find the row, choose the language, replace the placeholders. For example,
// "code_wrong" with n = "4" gives "Wrong code. Tries left: 4." for "en", and "Code si sahihi.
// Majaribio yaliyobaki: 4." for "sw". Values are passed as text, so numbers are converted by the
// caller, as `Sms::verify` does with the tries left. The result is plain text with the values put
// in unchanged; code that builds a web page has to pass it through `esc`, as the ticket pages do.
QString get(const QString &lang, const char *key, const QList<QPair<QString, QString>> &params)
{
    // An iterator is used so that an absent key can be told from a present one. Asking the hash
    // for a value directly would answer an absent key with a default `Text`, whose two pointers
    // are null, and the mistake would pass as an empty message.
    const auto found = table().constFind(QLatin1String(key));
    // This test must come before `found` is read, since the end iterator points at no row.
    if (found == table().constEnd()) {
        // The log line is the lasting trace of a mistyped or forgotten key, because the caller
        // gets a normal string back and cannot tell the difference.
        Log::line(QStringLiteral("missing text: %1").arg(QLatin1String(key)));
        // Returns the bare key, such as "code_none", so the gap is visible on the screen as well.
        // The parameters are dropped here, because a key has no placeholders to fill.
        return QString::fromLatin1(key);
    }
    // The comparison is exact: "EN" or "en-US" would get the Swahili text, so callers have to pass
    // the short lower-case code. The conversion makes a new string, and the replacements below
    // change that one and leave the shared table as it was.
    QString text = QString::fromUtf8(lang == QLatin1String("en") ? found->en : found->sw);
    // The braces are part of what is searched for, so the parameter "n" replaces "{n}" and not the
    // letter n in "Wrong". Every occurrence of a placeholder is replaced. A parameter the sentence
    // does not mention changes nothing, which lets one language leave a value out; a placeholder
    // that gets no parameter stays in the message with its braces.
    for (const auto &[name, value] : params)
        text.replace(QLatin1Char('{') + name + QLatin1Char('}'), value);
    return text;
}

} // namespace Texts
