#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <compare>
#include <optional>

class QDebug;
struct MoneyReading;

// An amount of money as a whole number of ten-thousandths (four decimals, the
// precision of the database's currency columns). Amounts are summed and
// compared here, never in double; conversion from double happens once, with an
// explicit rounding. Texts are pt-BR ("1.234,56", "R$ 1.234,56") whatever the
// system locale. Overflow throws std::overflow_error.
class Money
{
public:
    static constexpr qint64 Scale = 10000;

    enum class Rounding {
        HalfUp,   // nearest; halves away from zero (2,675 -> 2,68; -2,675 -> -2,68)
        HalfDown, // nearest; halves towards zero
        HalfEven, // nearest; halves to the even neighbour
        Truncate, // towards zero
        Floor,    // towards minus infinity
        Ceil,     // towards plus infinity
    };

    constexpr Money() = default;

    static constexpr Money fromRaw(qint64 tenThousandths) { return Money(tenThousandths); }
    static Money fromCents(qint64 cents);
    // Drops the binary noise first (15 significant digits), so 0.1 + 0.2 gives
    // 0,3000 and 1.00005 with HalfUp gives 1,0001. NaN and infinities throw
    // std::invalid_argument.
    static Money fromDouble(double value, Rounding rounding = Rounding::HalfUp);
    // A number in the Brazilian form, as people type it: optional sign and
    // "R$", blanks ignored; "," is the decimal separator; "." groups thousands
    // when exactly three digits follow it and the first group does not start
    // with a zero ("1.234,56", "1.234"), and is the decimal separator when it
    // is the only separator and one or two digits follow ("80.50", "0.5": a
    // numeric keypad's key) or the digits before it start with a zero ("0.500"
    // is 0,500, never 500). Anything else (letters,
    // exponents, two decimal separators, "1,234.56") is not a number. Decimals
    // beyond four round half up.
    using Reading = MoneyReading;
    static Reading read(QStringView text);
    // read() when Ok, else nullopt ("R$ 1.234,56", "-1234,5").
    static std::optional<Money> parse(QStringView text);
    // Plain decimal text with "." ("1234.5678", "-0.5", "1e3"), as SQL and
    // files write numbers.
    static std::optional<Money> fromDecimalString(QStringView text,
                                                  Rounding rounding = Rounding::HalfUp);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }

    constexpr bool isZero() const { return m_raw == 0; }
    constexpr bool isNegative() const { return m_raw < 0; }
    constexpr bool isPositive() const { return m_raw > 0; }
    Money abs() const;

    // To 0..4 decimals, still in ten-thousandths (2 decimals: whole cents).
    Money rounded(int decimals, Rounding rounding = Rounding::HalfUp) const;
    // What a customer owes, pays or is owed: whole cents, halves up. Amounts
    // paid and due are compared on these, never on the four-decimal totals
    // (22,083 due is settled by 22,08).
    Money inCents() const { return rounded(2); }

    // Quantity x price, percentages: the factor is taken to 15 significant
    // digits and the product rounded once to ten-thousandths.
    Money multiplied(double factor, Rounding rounding = Rounding::HalfUp) const;
    Money multiplied(qint64 factor) const;
    // Throws std::invalid_argument for a zero divisor.
    Money divided(qint64 divisor, Rounding rounding = Rounding::HalfUp) const;

    Money operator-() const;
    Money &operator+=(Money other);
    Money &operator-=(Money other);
    friend Money operator+(Money a, Money b) { return a += b; }
    friend Money operator-(Money a, Money b) { return a -= b; }
    friend Money operator*(Money a, qint64 n) { return a.multiplied(n); }
    friend Money operator*(qint64 n, Money a) { return a.multiplied(n); }
    friend constexpr auto operator<=>(Money, Money) = default;
    friend constexpr bool operator==(Money, Money) = default;

    // "1.234,56" (rounded half up to `decimals`, 0..4); "-1.234,56" when negative.
    QString toString(int decimals = 2) const;
    // "R$ 1.234,56"; "-R$ 1.234,56" when negative.
    QString toCurrencyString() const;
    // Number patterns: "0" and "#" digits, "," grouping, "." decimals, any other
    // text before or after kept as it is ("R$ ###,##0.00"), quoted text literal,
    // ";" separating positive;negative[;zero] sections. Rounds half up; output
    // uses "." for groups and "," for decimals. A single section puts "-" in
    // front of a negative result.
    QString format(QStringView pattern) const;
    // "1234.5600" style, no grouping, "." decimals (SQL text, files).
    QString toDecimalString(int decimals = 4) const;

private:
    constexpr explicit Money(qint64 raw) : m_raw(raw) {}
    qint64 m_raw = 0;
};

// What Money::read made of a text.
struct MoneyReading
{
    enum Status { Ok, Empty, NotANumber, OutOfRange };
    Status status = Empty;
    Money value;
    int decimals = 0;   // decimal digits typed
    bool grouped = false;   // a point grouped thousands ("1.234")
};

QDebug operator<<(QDebug debug, Money money);
