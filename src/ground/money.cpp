/*
 * Keeps an amount as a signed 64-bit count of ten-thousandths and does all arithmetic in 128-bit
 * integers, so rounding is decimal and exact. Doubles are first printed with 15 significant digits
 * and parsed back into a mantissa and a power of ten. Each result is then scaled to four decimals
 * by scaleRound or divRound and checked by narrow, which throws std::overflow_error when it leaves
 * the 64-bit range. Text is read either as plain dot notation (parseDecimal) or, through read, in
 * the Brazilian form with "R$", thousands dots and a decimal comma. Output is laid out from a
 * format pattern of up to three ';' sections: positive, negative and zero.
 */
#include "ground/money.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using Wide = __int128;
using Rounding = Money::Rounding;

constexpr int MaxPow10 = 37; // 10^37 still fits in a signed 128-bit integer

// Plain repeated multiplication; callers keep n at most MaxPow10, since a larger power would
// overflow.
Wide pow10(int n)
{
    Wide r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

[[noreturn]] void overflow()
{
    throw std::overflow_error("Valor monetário fora do intervalo");
}

// n / d rounded as asked; d > 0.
Wide divRound(Wide n, Wide d, Rounding rounding)
{
    // C++ division truncates toward zero, so q is already the Truncate answer and r carries n's
    // sign. For example, -7 / 2 gives q = -3 and r = -1, and Floor then returns -4.
    Wide q = n / d;
    const Wide r = n % d;
    if (r == 0)
        return q;
    const int sign = n < 0 ? -1 : 1;
    switch (rounding) {
    case Rounding::Truncate:
        return q;
    case Rounding::Floor:
        return sign < 0 ? q - 1 : q;
    case Rounding::Ceil:
        return sign > 0 ? q + 1 : q;
    case Rounding::HalfUp:
    case Rounding::HalfDown:
    case Rounding::HalfEven: {
        // Twice the remainder is compared with the divisor so that no fraction is needed. For 25 /
        // 10: q = 2, r = 5 and twice = 10 = d, a tie, so HalfUp gives 3 while HalfEven and
        // HalfDown give 2. For -25 HalfUp gives -3, away from zero.
        const Wide twice = (r < 0 ? -r : r) * 2;
        if (twice > d)
            return q + sign;
        if (twice < d)
            return q;
        if (rounding == Rounding::HalfUp)
            return q + sign;
        if (rounding == Rounding::HalfEven)
            return (q % 2 != 0) ? q + sign : q;
        return q;
    }
    }
    return q;
}

// mantissa x 10^exponent, rounded to an integer.
Wide scaleRound(Wide mantissa, int exponent, Rounding rounding)
{
    if (exponent >= 0) {
        if (mantissa == 0)
            return 0;
        // A nonzero mantissa times more than 10^37 cannot fit.
        if (exponent > MaxPow10)
            overflow();
        Wide r;
        if (__builtin_mul_overflow(mantissa, pow10(exponent), &r))
            overflow();
        return r;
    }
    // Mantissas stay below 10^31, so dividing by 10^37 decides the same as any
    // larger power would.
    return divRound(mantissa, pow10(std::min(-exponent, MaxPow10)), rounding);
}

qint64 narrow(Wide v)
{
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min())
        overflow();
    return qint64(v);
}

struct Decimal
{
    Wide mantissa = 0; // signed
    int exponent = 0;  // value = mantissa x 10^exponent
};

// "[+-]digits[.digits][e[+-]digits]"; at most 30 significant digits.
std::optional<Decimal> parseDecimal(QStringView s)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        negative = s[i++] == u'-';
    Decimal d;
    int significant = 0;
    bool anyDigit = false;
    bool inFraction = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'.' && !inFraction) {
            inFraction = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            break;
        anyDigit = true;
        // Leading zeros are not counted as significant, so "0.05" counts one digit. The limit
        // keeps the mantissa below 10^30.
        if (d.mantissa != 0 || c != u'0') {
            if (++significant > 30)
                return std::nullopt;
        }
        d.mantissa = d.mantissa * 10 + (c.unicode() - u'0');
        // Each fraction digit lowers the exponent, so "12.34" becomes mantissa 1234 with exponent
        // -2.
        if (inFraction)
            --d.exponent;
    }
    if (!anyDigit)
        return std::nullopt;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
            expNegative = s[i++] == u'-';
        int e = 0;
        bool expDigit = false;
        for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
            expDigit = true;
            // Once the exponent reaches 10000 further digits are read but ignored, so the int
            // cannot overflow. Such exponents then end as an overflow or as a zero.
            if (e < 10000)
                e = e * 10 + (s[i].unicode() - u'0');
        }
        if (!expDigit)
            return std::nullopt;
        d.exponent += expNegative ? -e : e;
    }
    // Any text left after the number rejects it.
    if (i != s.size())
        return std::nullopt;
    if (negative)
        d.mantissa = -d.mantissa;
    return d;
}

Decimal decimalOf(double value)
{
    if (!std::isfinite(value))
        throw std::invalid_argument("Valor não numérico");
    // The 'g' form turns 0.1 into "0.1" instead of its binary expansion, and its exponent form
    // (such as "1e-05") is one parseDecimal accepts.
    return *parseDecimal(QString::number(value, 'g', 15));
}

// "1.234.567" from the digits of a non-negative number.
QString groupDigits(const QString &digits)
{
    QString r;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A dot goes wherever the digits still to come are a multiple of three. For "1234567" (n =
        // 7) that is before i = 1 and before i = 4, giving "1.234.567".
        if (i > 0 && (n - i) % 3 == 0)
            r.append(QLatin1Char('.'));
        r.append(digits[i]);
    }
    return r;
}

struct NumberPattern
{
    QString prefix;
    QString suffix;
    bool grouping = false;
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
};

// Only 0, #, ',' and '.' are placeholders. Other text (quoted or not) before the first placeholder
// becomes the prefix, and text after it becomes the suffix. For example, "R$ #,##0.00" gives
// prefix "R$ ", grouping, one minimum integer digit and exactly two decimals.
NumberPattern parsePattern(QStringView section)
{
    NumberPattern p;
    bool seenNumber = false;
    bool inDecimals = false;
    QString pending; // literal text after the number so far
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (seenNumber ? pending : p.prefix).append(c);
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            continue;
        }
        const bool placeholder = c == u'0' || c == u'#' || c == u',' || c == u'.';
        if (!placeholder) {
            (seenNumber ? pending : p.prefix).append(c);
            continue;
        }
        seenNumber = true;
        p.suffix += pending; // literal text inside the number is kept after it
        pending.clear();
        if (c == u',')
            p.grouping = true;
        else if (c == u'.')
            inDecimals = true;
        else if (inDecimals) {
            ++p.maxDecimals;
            // A '0' raises the minimum to its position, so "0.0#" shows one to two decimals.
            if (c == u'0')
                p.minDecimals = p.maxDecimals;
        } else if (c == u'0')
            ++p.minIntegerDigits;
    }
    p.suffix += pending;
    // Four decimals are all there is; more only pad with zeros, within reason.
    p.maxDecimals = std::min(p.maxDecimals, 18);
    p.minDecimals = std::min(p.minDecimals, 18);
    return p;
}

// |raw| laid out by the pattern, without sign.
QString layOut(qint64 raw, const NumberPattern &p)
{
    const int decimals = p.maxDecimals;
    // The negation is done in 128 bits, so the smallest qint64 does not overflow.
    Wide units = Wide(raw < 0 ? -Wide(raw) : Wide(raw));
    // Rounding applies to the magnitude, so HalfUp rounds away from zero. For example, raw 12345
    // at two decimals gives divRound(12345, 100) = 123, integer 1 and fraction 23: "1,23".
    if (decimals <= 4)
        units = divRound(units, pow10(4 - decimals), Rounding::HalfUp);
    else
        units *= pow10(decimals - 4);
    const Wide scale = pow10(decimals);
    const Wide integer = units / scale;
    Wide fraction = units % scale;

    // A zero integer part prints nothing unless minIntegerDigits asks for zeros, so "#.##" shows
    // 0,5 as ",5".
    QString intDigits = integer == 0 ? QString() : QString::number(qint64(integer));
    if (intDigits.size() < p.minIntegerDigits)
        intDigits = intDigits.rightJustified(p.minIntegerDigits, QLatin1Char('0'));
    if (p.grouping)
        intDigits = groupDigits(intDigits);

    QString fracDigits;
    if (decimals > 0) {
        // The fraction is left-padded first (5 at two decimals is "05"). Trailing zeros beyond
        // minDecimals are then dropped, so "0.0#" shows 50 as "5".
        fracDigits = QString::number(qint64(fraction)).rightJustified(decimals, QLatin1Char('0'));
        while (fracDigits.size() > p.minDecimals && fracDigits.endsWith(QLatin1Char('0')))
            fracDigits.chop(1);
    }
    QString r = p.prefix + intDigits;
    if (!fracDigits.isEmpty())
        r += QLatin1Char(',') + fracDigits;
    return r + p.suffix;
}

// A ';' inside quotes stays in its section. The quote characters are kept so that parsePattern
// still treats the text inside them as literal.
QStringList splitSections(QStringView pattern)
{
    QStringList sections(1);
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections.append(QString());
            continue;
        }
        sections.last().append(c);
    }
    return sections;
}

} // namespace

Money Money::fromCents(qint64 cents)
{
    // The product is formed in 128 bits, so it is checked instead of wrapping.
    Wide r = Wide(cents) * 100;
    return Money(narrow(r));
}

Money Money::fromDouble(double value, Rounding rounding)
{
    const Decimal d = decimalOf(value);
    // Adding 4 to the exponent moves the value to ten-thousandths. For 1.5 (mantissa 15, exponent
    // -1), scaleRound(15, 3) gives 15000.
    return Money(narrow(scaleRound(d.mantissa, d.exponent + 4, rounding)));
}

std::optional<Money> Money::fromDecimalString(QStringView text, Rounding rounding)
{
    // Unlike fromDouble, an out-of-range value yields nullopt instead of an exception.
    const auto d = parseDecimal(text.trimmed());
    if (!d)
        return std::nullopt;
    try {
        return Money(narrow(scaleRound(d->mantissa, d->exponent + 4, rounding)));
    } catch (const std::overflow_error &) {
        return std::nullopt;
    }
}

Money::Reading Money::read(QStringView text)
{
    Reading r;
    QString s;
    // All whitespace is dropped first, so "R$ 1 234,50" is read as "R$1234,50". Text that is only
    // spaces returns r as it was built.
    for (QChar c : text)
        if (!c.isSpace())
            s.append(c);
    if (s.isEmpty())
        return r;
    // From here on every early return reports NotANumber.
    r.status = Reading::NotANumber;
    bool negative = false;
    auto takeSign = [&] {
        if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
            negative = s.front() == QLatin1Char('-');
            s.remove(0, 1);
            return true;
        }
        return false;
    };
    // One sign is taken, either before "R$" or after it. In "-R$-5" the second '-' is left in
    // place, so the character check rejects the text.
    const bool signFirst = takeSign();
    if (s.startsWith(QLatin1String("R$"))) {
        s.remove(0, 2);
        if (!signFirst)
            takeSign(); // "R$ -5,00"
    }
    for (QChar c : std::as_const(s))
        if ((c < u'0' || c > u'9') && c != u'.' && c != u',')
            return r;
    if (s.count(QLatin1Char(',')) > 1)
        return r;

    // "1.234.567" or plain digits; empty when the text had none before the separator.
    const auto integerPart = [&r](const QString &t, QString &digits) {
        if (!t.contains(QLatin1Char('.'))) {
            digits = t;
            return true;
        }
        const QStringList groups = t.split(QLatin1Char('.'));
        // "0.500" is no thousand: a group of thousands never follows a zero.
        if (groups.first().isEmpty() || groups.first().size() > 3 || groups.first().startsWith(QLatin1Char('0')))
            return false;
        r.grouped = true;
        for (qsizetype i = 1; i < groups.size(); ++i)
            if (groups[i].size() != 3)
                return false;
        digits = groups.join(QString());
        return true;
    };
    QString whole, fraction;
    const qsizetype comma = s.indexOf(QLatin1Char(','));
    // With a comma present, the comma is the decimal separator and any dots before it must be
    // thousands. For example, "1.234,56" gives whole "1234" and fraction "56". "5," is rejected.
    if (comma >= 0) {
        fraction = s.mid(comma + 1);
        if (fraction.isEmpty() || fraction.contains(QLatin1Char('.')) || !integerPart(s.left(comma), whole))
            return r;
    } else if (const qsizetype point = s.indexOf(QLatin1Char('.'));
               s.count(QLatin1Char('.')) == 1
               && point + 1 < s.size()
               && (s.size() - point - 1 <= 2 || point == 0 || s.front() == QLatin1Char('0'))) {
        // Without a comma, a single dot is taken as a decimal point when at most two digits follow
        // it, when it leads the text, or when the text starts with '0'. So "12.50" reads as 12,50
        // and "0.500" as 0,5, but "1.500" falls through as 1500.
        whole = s.left(point);
        fraction = s.mid(point + 1);
    } else if (!integerPart(s, whole)) {
        return r;
    }
    // This is reached, for example, by "R$" or "-" alone.
    if (whole.isEmpty() && fraction.isEmpty())
        return r;
    // r.decimals keeps the number of fraction digits as typed, before any rounding.
    r.decimals = int(fraction.size());
    // The parts are rebuilt as dot notation for parseDecimal: "1.234,5" becomes "1234.5".
    const QString plain = (whole.isEmpty() ? QStringLiteral("0") : whole) + QLatin1Char('.')
                          + (fraction.isEmpty() ? QStringLiteral("0") : fraction);
    const auto d = parseDecimal(plain);
    if (!d) { // more than 30 significant digits
        r.status = Reading::OutOfRange;
        return r;
    }
    try {
        // Input with more than four decimals is rounded half up. For "0,00005", scaleRound(5, -1)
        // is a tie and gives raw 1.
        r.value = Money(narrow(scaleRound(negative ? -d->mantissa : d->mantissa, d->exponent + 4, Rounding::HalfUp)));
    } catch (const std::overflow_error &) {
        r.status = Reading::OutOfRange;
        return r;
    }
    r.status = Reading::Ok;
    return r;
}

std::optional<Money> Money::parse(QStringView text)
{
    const Reading r = read(text);
    if (r.status != Reading::Ok)
        return std::nullopt;
    return r.value;
}

Money Money::abs() const
{
    // Negating the smallest raw value throws through operator-.
    return m_raw < 0 ? -*this : *this;
}

Money Money::rounded(int decimals, Rounding rounding) const
{
    // The value is rounded to a multiple of 10^(4 - decimals). For raw 12345 at two decimals with
    // HalfUp, divRound gives 123, times 100 is 12300.
    decimals = std::clamp(decimals, 0, 4);
    const Wide step = pow10(4 - decimals);
    return Money(narrow(divRound(m_raw, step, rounding) * step));
}

Money Money::multiplied(double factor, Rounding rounding) const
{
    const Decimal d = decimalOf(factor);
    // The raw value times the factor's mantissa is then scaled by the factor's exponent. For raw
    // 10000 times 0.15 (mantissa 15, exponent -2), 150000 / 100 gives 1500.
    return Money(narrow(scaleRound(Wide(m_raw) * d.mantissa, d.exponent, rounding)));
}

Money Money::multiplied(qint64 factor) const
{
    // The product of two 64-bit values always fits in 128 bits, so only narrow can fail.
    return Money(narrow(Wide(m_raw) * factor));
}

Money Money::divided(qint64 divisor, Rounding rounding) const
{
    if (divisor == 0)
        throw std::invalid_argument("Divisão de valor por zero");
    Wide n = m_raw;
    Wide d = divisor;
    // divRound requires a positive divisor, so a negative divisor's sign is moved onto the
    // numerator.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return Money(narrow(divRound(n, d, rounding)));
}

Money Money::operator-() const
{
    if (m_raw == std::numeric_limits<qint64>::min())
        overflow();
    return Money(-m_raw);
}

Money &Money::operator+=(Money other)
{
    // An overflowing sum throws instead of wrapping.
    if (__builtin_add_overflow(m_raw, other.m_raw, &m_raw))
        overflow();
    return *this;
}

Money &Money::operator-=(Money other)
{
    if (__builtin_sub_overflow(m_raw, other.m_raw, &m_raw))
        overflow();
    return *this;
}

QString Money::toString(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    NumberPattern p;
    p.grouping = true;
    p.minIntegerDigits = 1;
    p.minDecimals = p.maxDecimals = decimals;
    const QString digits = layOut(m_raw, p);
    // The sign is taken from the amount rounded to the shown decimals. A negative amount that
    // rounds to zero is therefore printed without a minus.
    return rounded(decimals).isNegative() ? QLatin1Char('-') + digits : digits;
}

QString Money::toCurrencyString() const
{
    return format(u"R$ #,##0.00");
}

QString Money::format(QStringView pattern) const
{
    const QStringList sections = splitSections(pattern);
    const NumberPattern first = parsePattern(sections.at(0));
    // Zero and negative are judged on the amount rounded to the first section's decimals. With
    // "#,##0.00;(#,##0.00);-" a zero shows "-".
    const Money shown = rounded(std::min(first.maxDecimals, 4));
    if (shown.isZero() && sections.size() > 2)
        return layOut(0, parsePattern(sections.at(2)));
    if (shown.isNegative() && sections.size() > 1 && !sections.at(1).isEmpty())
        return layOut(m_raw, parsePattern(sections.at(1)));
    const QString text = layOut(m_raw, first);
    return shown.isNegative() ? QLatin1Char('-') + text : text;
}

QString Money::toDecimalString(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    const Money r = rounded(decimals);
    const Wide abs = r.m_raw < 0 ? -Wide(r.m_raw) : Wide(r.m_raw);
    // The output uses a dot and no grouping: raw -12300 at two decimals prints "-1.23".
    QString text = QString::number(qint64(abs / Scale));
    if (decimals > 0) {
        const qint64 frac = qint64((abs % Scale) / pow10(4 - decimals));
        text += QLatin1Char('.') + QString::number(frac).rightJustified(decimals, QLatin1Char('0'));
    }
    return r.m_raw < 0 ? QLatin1Char('-') + text : text;
}

QDebug operator<<(QDebug debug, Money money)
{
    QDebugStateSaver saver(debug);
    // The default argument of toDecimalString sets how many decimals the debug text shows.
    debug.nospace() << "Money(" << money.toDecimalString() << ')';
    return debug;
}
