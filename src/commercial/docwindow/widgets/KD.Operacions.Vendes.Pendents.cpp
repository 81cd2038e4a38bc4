// Parts of the document window that come with other work: each tells the user that it is not
// there yet.
#include "KD.Operacions.Vendes.h"

void TKDVECL::ObreCanviTipus() { AvisaNoDisponible(QStringLiteral("Los tipos de IVA del documento")); }

void TKDVECL::ObreEditorComentari(int parFila)
{
    Q_UNUSED(parFila);
    AvisaNoDisponible(QStringLiteral("El editor de comentarios"));
}

void TKDVECL::ObreTractamentAlbarans() { AvisaNoDisponible(QStringLiteral("El tratamiento de albaranes")); }

void TKDVECL::ObreReimpressioRang() { AvisaNoDisponible(QStringLiteral("Reimprimir documentos")); }
