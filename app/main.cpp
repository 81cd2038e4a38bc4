#include <QCoreApplication>
#include <QTextStream>

// The quorva executable. Until the start-up sequence is in place it only answers
// --version and --help.
namespace {
const char* const kProgram = "QUORVA";
const char* const kDataVersion = "16.A00H";
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(kProgram));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVA_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);

    if (args.contains(QStringLiteral("--version"))) {
        out << kProgram << ' ' << QUORVA_VERSION << " (datos " << kDataVersion << ")\n";
        return 0;
    }
    if (args.isEmpty() || args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out << "Uso: quorva [--version] [--help]\n"
               "  --version  muestra la versión del programa y de los datos\n"
               "  --help     muestra esta ayuda\n"
               "El programa de punto de venta todavía no se puede arrancar desde esta versión.\n";
        return 0;
    }
    err << "quorva: opción no reconocida: " << args.join(QLatin1Char(' ')) << "\n";
    return 2;
}
