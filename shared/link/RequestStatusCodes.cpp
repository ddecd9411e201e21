/*
 * Turns the function code of a request into the text shown while that request runs. codeOf() cuts
 * the code out of the framed bytes, stringId() looks it up in a fixed table, and line() fetches
 * the text, with a few numbers answered here instead of by the string table. A code without an
 * entry gives 0 and then an empty line.
 */
#include "RequestStatusCodes.h"
#include "StringTable.h"
#include <QHash>

namespace {
// Function code of a request -> string of its progress line.
const QHash<QString, int> &table()
{
    // Built once, on the first lookup. Both console kinds share it, so a key must be unique across
    // them: a second entry with the same key would replace the first. Several codes may share one
    // number, as "101" and "113" do with 3618. Keys are case-sensitive.
    static const QHash<QString, int> t = {
    {"101", 3618},
    {"113", 3618},
    {"102", 3687},
    {"111", 3619},
    {"112", 3620},
    {"201", 3621},
    {"202", 3622},
    {"207", 3623},
    {"208", 3624},
    {"20B", 3625},
    {"217", 6196},
    {"219", 6197},
    {"301", 3626},
    {"306", 3627},
    {"311", 3628},
    {"315", 6166},
    {"341", 3629},
    {"346", 3630},
    {"347", 3631},
    {"342", 3632},
    {"34B", 3633},
    {"34C", 3634},
    {"351", 3635},
    {"352", 3636},
    {"373", 3637},
    {"383", 3637},
    {"374", 3638},
    {"384", 3638},
    {"387", 3639},
    {"388", 3640},
    {"389", 3641},
    {"391", 5084},
    {"392", 5084},
    {"505", 3642},
    {"50F", 3643},
    {"51C", 3644},
    {"531", 4779},
    {"537", 4780},
    {"538", 4781},
    {"5BD", 6193},
    {"5BF", 6194},
    {"601", 3645},
    {"602", 3646},
    {"603", 4753},
    {"604", 3647},
    {"607", 3648},
    {"612", 3649},
    {"61D", 3649},
    {"621", 3650},
    {"622", 3651},
    {"623", 3652},
    {"628", 3653},
    {"629", 3654},
    {"701", 3655},
    {"702", 3678},
    {"706", 3656},
    {"707", 3679},
    {"711", 3657},
    {"712", 3680},
    {"721", 6170},
    {"72E", 851},
    {"72F", 852},
    {"722", 6171},
    {"741", 3658},
    {"742", 3681},
    {"746", 3659},
    {"747", 3682},
    {"74B", 3660},
    {"74C", 3683},
    {"751", 3661},
    {"757", 3684},
    {"760", 4693},
    {"782", 4694},
    {"7A2", 4695},
    {"781", 3662},
    {"784", 3685},
    {"798", 3695},
    {"7A1", 3663},
    {"7A4", 3686},
    {"902", 3693},
    {"C05", 3664},
    {"C07", 3664},
    {"V49", 6195},
    {"*01", 3694},
    {"L05", 1123},
    {"31B", 3767},
    // model-M2 codes
    {"A30", 3729},
    {"A31", 759},
    {"A32", 759},
    {"A33", 759},
    {"A34", 759},
    {"A35", 759},
    {"A36", 759},
    {"A37", 759},
    {"A38", 759},
    {"100", 756},
    {"1E0", 4559},
    {"1G0", 4559},
    {"1A0", 4560},
    {"140", 930},
    {"150", 755},
    };
    return t;
}
}

namespace RequestStatusCodes {
// 0 serves as "no line", so no entry may use 0 as its string number.
int stringId(const QString &code) { return table().value(code, 0); }

// The terminal program's own texts of numbers whose text in the suite's one table is another
// program's.
static QString terminalText(int id)
{
    // A number listed here hides the string table's text for this progress line only; other users
    // of the table are not affected.
    switch (id) {
    case 755: return QStringLiteral("Consegna");
    case 756: return QStringLiteral("Inventario");
    case 759: return QStringLiteral("Conf cisterna");
    case 930: return QStringLiteral("Storico allarmi");
    default: return StringTable::text(id);
    }
}

QString line(const QString &code)
{
    const int id = stringId(code);
    // Leaves before the text lookup, so an unknown code does not ask the string table for number
    // 0.
    if (id == 0) return QString();
    QString text = terminalText(id);
    if (code == QLatin1String("31B")) text += QStringLiteral("...");
    return text;
}

// SOH is at index 0 and the security code fills the next prefixLength bytes, so the command starts
// at prefixLength + 1 and its function code one further. With a prefix of 6 that is index 8. A
// request that is too short gives a shorter or empty code, which finds no entry.
QString codeOf(const QByteArray &request, qsizetype prefixLength, bool m2Console)
{
    // SOH, the code, then the command: "i20100" shows "201", the model-M2 "1A0" itself.
    return QString::fromLatin1(m2Console ? request.mid(1, 3) : request.mid(prefixLength + 2, 3));
}
}
