#include "Z72.Finestres.Main.Privat.h"

#include <QMenu>

// Configuración > "Membretes y Piés": the company's letterheads of lists, texts, faxes and letters
// and its e-mail footer, each edited in the report designer.

void TZ72MainF::CreaMenuMembretes(QMenu* parMenu)
{
    const auto item = [this, parMenu](int parTag, int parHelp, const QString& parNom) {
        QAction* a = AfegeixOperacio(parMenu, parTag, [this, parTag](QObject*) { MenuCabecerasClick(parTag); },
                                     parHelp, parNom);
        d->Disponible.insert(a, [] { return bool(OnEditaMembrete); });
        return a;
    };
    item(1027, 150, QStringLiteral("MenuMembreteListados"));
    item(1029, 0, QStringLiteral("MenuMembreteTextos"));
    // Faxes leave only through an outside sending module, which this program never has.
    item(1036, 0, QStringLiteral("MenuMembreteFax"))->setVisible(false);
    item(1037, 0, QStringLiteral("MenuMembreteCarta"));
    item(1038, 0, QStringLiteral("MenuPieeMail"));
    connect(parMenu, &QMenu::aboutToShow, this, [this] { MenuMembretesyPiesClick(); });
}

void TZ72MainF::MenuMembretesyPiesClick()
{
    if (QAction* fax = AccioPerTag(1036)) {
        fax->setVisible(false);
        fax->setEnabled(false);
    }
}

void TZ72MainF::MenuCabecerasClick(int parTag)
{
    switch (parTag) {
    case 1027:
    case 1029:
    case 1036:
    case 1037:
    case 1038:
        if (OnEditaMembrete)
            OnEditaMembrete(parTag);
        break;
    default:
        break;
    }
}
