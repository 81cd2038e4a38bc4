// quorva-expr: compiles and evaluates one formula of the report language, for support and tests.
// Usage: quorva-expr "formula" [name=value ...]; prints the value, or the error text, on standard output.
#include "Llistats.Motor.Avaluador.Arbre.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {

// A variable argument's value, typed by how it is written: 'text' or plain text, TRUE/FALSE
// (CIERTO/FALSO), a whole number, a real number with "." as decimal separator.
void CreateTypedVariable(TQexParser& parser, const QString& name, const QString& text)
{
    const QString upper = text.trimmed().toUpper();
    if (upper == QLatin1String("TRUE") || upper == QLatin1String("CIERTO")) {
        parser.CreateVariable(name, QString(), true, QString());
        return;
    }
    if (upper == QLatin1String("FALSE") || upper == QLatin1String("FALSO")) {
        parser.CreateVariable(name, QString(), false, QString());
        return;
    }
    int integer = 0;
    if (ReadIntegerLiteral(text.trimmed(), integer)) {
        parser.CreateVariable(name, QString(), integer, QString());
        return;
    }
    double real = 0;
    if (ReadRealLiteral(text.trimmed(), real)) {
        parser.CreateVariable(name, QString(), real, QString());
        return;
    }
    QString value = text;
    if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))
        value = value.mid(1, value.size() - 2);
    parser.CreateVariable(name, QString(), value, QString());
}

// The value as a support person reads it: reals with "." and at most 15 significant digits, text as is.
QString ValueText(const TConstant& value)
{
    switch (value.ResultType()) {
    case rdtDouble: {
        QString text = QexRealText(value.DoubleResult());
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        return text;
    }
    case rdtInteger: return QString::number(value.IntegerResult());
    case rdtBoolean: return value.BooleanResult() ? QStringLiteral("True") : QStringLiteral("False");
    case rdtString: return value.StringResult();
    }
    return QString();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        out << "usage: quorva-expr \"formula\" [name=value ...]\n";
        return 1;
    }
    try {
        TQexParser parser;
        for (int i = 2; i < args.size(); ++i) {
            const int eq = args[i].indexOf(QLatin1Char('='));
            if (eq <= 0) {
                out << "Error: \"" << args[i] << "\" is not name=value\n";
                return 1;
            }
            CreateTypedVariable(parser, args[i].left(eq), args[i].mid(eq + 1));
        }
        QString formula = args[1];
        TExpression* expression = parser.GetExpressions(parser.Compile(formula));
        expression->Evaluate();
        out << ValueText(*expression) << '\n';
        return 0;
    } catch (const Exception& e) {
        out << e.message() << '\n';
        return 1;
    }
}
