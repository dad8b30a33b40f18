<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl" sourcelanguage="en">
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>Nieznana opcja &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>Nieznane opcje: %1.</translation>
    </message>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>Brak wartości po &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>Nieoczekiwana wartość po &apos;%1&apos;.</translation>
    </message>
</context>
<context>
    <name>kn330ctl</name>
    <message>
        <source>the programming journal was not written: %1</source>
        <translation>dziennik programowania nie został zapisany: %1</translation>
    </message>
    <message>
        <source>warning: %1: DTR reads off after the open; a cable powered from DTR will not work</source>
        <translation>uwaga: %1: linia DTR jest wyłączona po otwarciu; kabel zasilany z DTR nie zadziała</translation>
    </message>
    <message>
        <source>warning: %1: RTS reads on after the open, asked off</source>
        <translation>uwaga: %1: linia RTS jest włączona po otwarciu, choć powinna być wyłączona</translation>
    </message>
    <message>
        <source>stopped by %1 before any block was sent</source>
        <translation>przerwane sygnałem %1, zanim wysłano jakikolwiek blok</translation>
    </message>
    <message>
        <source>stopped by %1; %2 of %3 block confirmed</source>
        <translation>przerwane sygnałem %1; potwierdzono %2 z %3 bloku</translation>
    </message>
    <message>
        <source>stopped by %1; %2 of %3 blocks confirmed</source>
        <translation>przerwane sygnałem %1; potwierdzono %2 z %3 bloków</translation>
    </message>
    <message>
        <source>cannot read the terminal&apos;s settings: %1</source>
        <translation>nie można odczytać ustawień terminala: %1</translation>
    </message>
    <message>
        <source>warning: permissions %1 for &apos;%2&apos; are too open: others may read the access code; make the file its owner&apos;s only (chmod 600)</source>
        <translation>uwaga: uprawnienia %1 pliku &apos;%2&apos; są zbyt szerokie: inni mogą odczytać kod dostępu; niech plik należy tylko do właściciela (chmod 600)</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>to nie jest zwykły plik</translation>
    </message>
    <message>
        <source>access code from %1: needs exactly 4 characters, printable ASCII</source>
        <translation>kod dostępu (%1): potrzeba dokładnie 4 znaków, drukowalnych ASCII</translation>
    </message>
    <message>
        <source>access code from %1: &quot;****&quot; would cancel the run</source>
        <translation>kod dostępu (%1): &quot;****&quot; anulowałby programowanie</translation>
    </message>
    <message>
        <source>cannot read the access code from %1: %2</source>
        <translation>nie można odczytać kodu dostępu (%1): %2</translation>
    </message>
    <message>
        <source>access code from %1: the first line is too long</source>
        <translation>kod dostępu (%1): pierwszy wiersz jest za długi</translation>
    </message>
    <message>
        <source>%1: %2, not a regular file or a terminal</source>
        <translation>%1: %2, a nie zwykły plik ani terminal</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>standardowe wejście</translation>
    </message>
    <message>
        <source>no terminal to ask for the access code; use --code-file or --code-stdin</source>
        <translation>brak terminala, by zapytać o kod dostępu; użyj --code-file lub --code-stdin</translation>
    </message>
    <message>
        <source>cannot write to the terminal: %1</source>
        <translation>nie można pisać do terminala: %1</translation>
    </message>
    <message>
        <source>the terminal</source>
        <translation>terminal</translation>
    </message>
    <message>
        <source>the file is read-only</source>
        <translation>plik jest tylko do odczytu</translation>
    </message>
    <message>
        <source>shorter than one record (%1 of %2 bytes)</source>
        <translation>krótszy niż jeden rekord (%1 z %2 bajtów)</translation>
    </message>
    <message>
        <source>the name holds characters that cannot be passed on exactly</source>
        <translation>nazwa zawiera znaki, których nie da się przekazać dokładnie</translation>
    </message>
    <message>
        <source>Usage: kn330ctl COMMAND [OPTIONS]

Programs the KN330 radio alarm transmitter with the same core as the kn330
window.

Commands:
</source>
        <translation>Użycie: kn330ctl POLECENIE [OPCJE]

Programuje radiowy nadajnik alarmowy KN330 tym samym rdzeniem, co okno
kn330.

Polecenia:
</translation>
    </message>
    <message>
        <source>  show FILE [--format KIND] [--json]
      Print a settings file field by field, with the panel&apos;s labels and
      units, as &quot;Załaduj&quot; puts it into the panel, with a note at each value
      the panel changes or would change.
</source>
        <translation>  show FILE [--format KIND] [--json]
      Wypisuje plik ustawień pole po polu, z etykietami i jednostkami panelu,
      tak jak &quot;Załaduj&quot; wstawia go do panelu, z uwagą przy każdej wartości,
      którą panel zmienia lub by zmienił.
</translation>
    </message>
    <message>
        <source>  encode FILE [--format KIND] [--set NAME=VALUE ...] [--json]
      Print in hex the block(s) that &quot;Programuj&quot; would send for the file as
      the window loads it (MILCOL D: three lines). The checks the panel runs
      when the installer leaves a field do not run on load, as in the window:
      for each loaded value such a check would have corrected when typed, a
      note on standard error names the field and the value the check would
      put back.
</source>
        <translation>  encode FILE [--format KIND] [--set NAME=VALUE ...] [--json]
      Wypisuje szesnastkowo blok(i), które &quot;Programuj&quot; wysłałby dla pliku
      załadowanego tak jak w oknie (MILCOL D: trzy wiersze). Kontrole, które
      panel wykonuje, gdy instalator opuszcza pole, nie działają przy
      ładowaniu, tak jak w oknie: dla każdej załadowanej wartości, którą taka
      kontrola poprawiłaby przy wpisywaniu, uwaga na standardowym wyjściu
      błędów podaje pole i wartość, jaką kontrola by wstawiła.
</translation>
    </message>
    <message>
        <source>  save FILE [--from OLD] [--format KIND] [--set NAME=VALUE ...]
      Write a settings file: the values of OLD as the window loads them
      (without --from, the panel&apos;s initial values), plus the overrides.
      Writing over an existing file keeps its bytes after the record, so FILE
      may be OLD itself to change one field in place.
</source>
        <translation>  save FILE [--from OLD] [--format KIND] [--set NAME=VALUE ...]
      Zapisuje plik ustawień: wartości z OLD tak, jak okno je ładuje (bez
      --from: początkowe wartości panelu), wraz ze zmianami z --set. Zapis
      na istniejący plik zachowuje jego bajty za rekordem, więc FILE może być
      samym OLD, by zmienić jedno pole w miejscu.
</translation>
    </message>
    <message>
        <source>  program FILE --port PORT [--format KIND] [--set NAME=VALUE ...]
                [--as-loaded] [--code-file PATH | --code-stdin] [--json]
                [--quick]
      Program a transmitter with the settings of FILE (progress on standard
      error). A file holding a value the panel changes on load, or one a
      check would have corrected when typed, is refused; with --as-loaded it
      is sent as the window sends it after &quot;Załaduj&quot;, exactly what &quot;encode&quot;
      prints.
</source>
        <translation>  program FILE --port PORT [--format KIND] [--set NAME=VALUE ...]
                [--as-loaded] [--code-file PATH | --code-stdin] [--json]
                [--quick]
      Programuje nadajnik ustawieniami z FILE (postęp na standardowym
      wyjściu błędów). Plik z wartością, którą panel zmienia przy ładowaniu,
      lub z taką, którą kontrola poprawiłaby przy wpisywaniu, jest odrzucany;
      z --as-loaded jest wysyłany tak, jak okno wysyła go po &quot;Załaduj&quot;,
      dokładnie to, co wypisuje &quot;encode&quot;.
</translation>
    </message>
    <message>
        <source>  frequency A|B|C|D --port PORT [--code-file PATH | --code-stdin] [--json]
                [--quick]
      Set the transmitter&apos;s radio frequency.
</source>
        <translation>  frequency A|B|C|D --port PORT [--code-file PATH | --code-stdin] [--json]
                [--quick]
      Ustawia częstotliwość radiową nadajnika.
</translation>
    </message>
    <message>
        <source>  series FILE --port PORT --first N --count K [--code-file PATH | --code-stdin]
               [--no-wait] [--on-failure stop|retry|skip] [--quick] [--json]
               [--format KIND] [--set NAME=VALUE ...]
      Program K transmitters one after the other with the settings of FILE,
      numbered from N on (the transmitter number field only, in the field&apos;s
      own digits: octal for okt and vis). The access code is read once.
      Between units it waits for Enter on the terminal, with a prompt naming
      the next number. Numbers already programmed for the same site (journal)
      are named before the series starts. Exit status: 0 when every unit
      ended programmed, else that of the first unit that did not.
</source>
        <translation>  series FILE --port PORT --first N --count K [--code-file PATH | --code-stdin]
               [--no-wait] [--on-failure stop|retry|skip] [--quick] [--json]
               [--format KIND] [--set NAME=VALUE ...]
      Programuje K nadajników jeden po drugim ustawieniami z FILE, z numerami
      od N (zmienia się tylko pole numeru nadajnika, w jego własnym zapisie:
      ósemkowo dla okt i vis). Kod dostępu jest czytany raz. Między
      nadajnikami czeka na Enter na terminalu, z pytaniem podającym następny
      numer. Numery już zaprogramowane dla tego samego obiektu (dziennik) są
      wymieniane przed początkiem serii. Kod wyjścia: 0, gdy każdy nadajnik
      został zaprogramowany, w przeciwnym razie kod pierwszego, który nie.
</translation>
    </message>
    <message>
        <source>  ports [--json]
      List COM1 to COM4 with their devices and where each binding comes from
      (environment, stored, default), and the serial devices present.
</source>
        <translation>  ports [--json]
      Wypisuje COM1 do COM4 z ich urządzeniami i źródłem każdego powiązania
      (środowisko, zapisane, domyślne) oraz obecne urządzenia szeregowe.
</translation>
    </message>
    <message>
        <source>  journal [--json | --csv | --export FILE] [--since DATE] [--format KIND]
          [--transmitter N] [--series ID]
      List the programming journal, newest first: every program and
      frequency run of the window and of kn330ctl. --export writes it as a
      CSV file for a spreadsheet (UTF-8, semicolons); --csv prints the same
      table.

</source>
        <translation>  journal [--json | --csv | --export FILE] [--since DATE] [--format KIND]
          [--transmitter N] [--series ID]
      Wypisuje dziennik programowania, od najnowszych: każde programowanie
      i ustawienie częstotliwości z okna i z kn330ctl. --export zapisuje go
      jako plik CSV dla arkusza kalkulacyjnego (UTF-8, średniki); --csv
      wypisuje tę samą tabelę.

</translation>
    </message>
    <message>
        <source>Settings files are read as the window&apos;s &quot;Załaduj&quot; reads them: a file marked
read-only is fine; of a file longer than one record the first record is used
(said on standard error); a shorter one is refused. FILE &quot;-&quot; is standard input
(save: standard output; give --format).

Options:
</source>
        <translation>Pliki ustawień są czytane tak, jak czyta je &quot;Załaduj&quot; w oknie: plik tylko do
odczytu jest w porządku; z pliku dłuższego niż jeden rekord brany jest
pierwszy rekord (z uwagą na standardowym wyjściu błędów); krótszy jest
odrzucany. FILE &quot;-&quot; to standardowe wejście (save: standardowe wyjście; podaj
--format).

Opcje:
</translation>
    </message>
    <message>
        <source>  --format KIND       okt, dec, vis, nok or mul; default: the file&apos;s extension
                      (save --from: FILE&apos;s extension, else OLD&apos;s;
                      journal: also frequency)
</source>
        <translation>  --format KIND       okt, dec, vis, nok lub mul; domyślnie: rozszerzenie pliku
                      (save --from: rozszerzenie FILE, a bez niego OLD;
                      journal: także frequency)
</translation>
    </message>
    <message>
        <source>  --set NAME=VALUE    set the field NAME (its control name, as &quot;show&quot; lists
                      it) as the installer would type it; the panel&apos;s checks
                      apply, and a refused value is an error. Check boxes:
                      1/0/true/false; input groups: 0/1 or NC/NO, B/P.
</source>
        <translation>  --set NAME=VALUE    ustawia pole NAME (nazwa kontrolki, jak podaje &quot;show&quot;)
                      tak, jak wpisałby je instalator; działają kontrole
                      panelu, a odrzucona wartość jest błędem. Pola wyboru:
                      1/0/true/false; grupy wejść: 0/1 lub NC/NO, B/P.
</translation>
    </message>
    <message>
        <source>  --from OLD          save: start from the settings file OLD (&quot;-&quot;: standard
                      input)
</source>
        <translation>  --from OLD          save: zaczyna od pliku ustawień OLD (&quot;-&quot;: standardowe
                      wejście)
</translation>
    </message>
    <message>
        <source>  --as-loaded         program: send the file as the window loads it
</source>
        <translation>  --as-loaded         program: wysyła plik tak, jak okno go ładuje
</translation>
    </message>
    <message>
        <source>  --port PORT         COM1 to COM4, a device path, or a name in
                      /dev/serial/by-id. COMn is the device in $KN330_COMn
                      when set, else the device bound to COMn in the
                      window&apos;s &quot;Opcje&quot;, else /dev/ttyS&lt;n-1&gt;
</source>
        <translation>  --port PORT         COM1 do COM4, ścieżka urządzenia lub nazwa w
                      /dev/serial/by-id. COMn to urządzenie z $KN330_COMn,
                      gdy ta zmienna jest ustawiona, inaczej urządzenie
                      powiązane z COMn w &quot;Opcje&quot; okna, a w końcu
                      /dev/ttyS&lt;n-1&gt;
</translation>
    </message>
    <message>
        <source>  --code-file PATH    read the access code from the first line of PATH
</source>
        <translation>  --code-file PATH    czyta kod dostępu z pierwszego wiersza pliku PATH
</translation>
    </message>
    <message>
        <source>  --code-stdin        read the access code from the first line of standard
                      input (without either, it is asked for on the
                      terminal, not echoed)
</source>
        <translation>  --code-stdin        czyta kod dostępu z pierwszego wiersza standardowego
                      wejścia (bez żadnej z tych opcji pyta o niego na
                      terminalu, bez wyświetlania)
</translation>
    </message>
    <message>
        <source>  --since DATE        journal: runs started on or after DATE (YYYY-MM-DD, or
                      YYYY-MM-DDTHH:MM[:SS]; local time)
</source>
        <translation>  --since DATE        journal: programowania rozpoczęte DATE lub później
                      (YYYY-MM-DD albo YYYY-MM-DDTHH:MM[:SS]; czas lokalny)
</translation>
    </message>
    <message>
        <source>  --transmitter N     journal: runs of transmitter number N
</source>
        <translation>  --transmitter N     journal: programowania nadajnika o numerze N
</translation>
    </message>
    <message>
        <source>  --series ID         journal: runs of the series ID (its CSV: the site&apos;s
                      handover list)
</source>
        <translation>  --series ID         journal: programowania serii ID (jej CSV: lista do
                      przekazania obiektu)
</translation>
    </message>
    <message>
        <source>  --first N           series: the first transmitter number
</source>
        <translation>  --first N           series: numer pierwszego nadajnika
</translation>
    </message>
    <message>
        <source>  --count K           series: how many transmitters
</source>
        <translation>  --count K           series: liczba nadajników
</translation>
    </message>
    <message>
        <source>  --no-wait           series: go on to the next unit without waiting for
                      Enter (scripts); without it a terminal is needed
</source>
        <translation>  --no-wait           series: przechodzi do następnego nadajnika bez czekania
                      na Enter (skrypty); bez tej opcji potrzebny jest
                      terminal
</translation>
    </message>
    <message>
        <source>  --on-failure WHAT   series: after a unit that failed, stop (default), retry
                      it (at most 3 runs in all), or skip it; a wrong access
                      code always ends the series
</source>
        <translation>  --on-failure WHAT   series: po nieudanym nadajniku stop (zatrzymaj,
                      domyślnie), retry (ponów, najwyżej 3 próby w sumie)
                      lub skip (pomiń); zły kod dostępu zawsze kończy serię
</translation>
    </message>
    <message>
        <source>  --csv               journal: the CSV table on standard output
</source>
        <translation>  --csv               journal: tabela CSV na standardowym wyjściu
</translation>
    </message>
    <message>
        <source>  --export FILE       journal: write the CSV table to FILE, for a spreadsheet
</source>
        <translation>  --export FILE       journal: zapisuje tabelę CSV do FILE, dla arkusza
</translation>
    </message>
    <message>
        <source>  --quick             quick programming: a wait ends as soon as the
                      transmitter&apos;s answer is complete and good; any other
                      answer is waited for the fixed 1.5 s, 1.5 s or 2.5 s,
                      so a quick run decides as the fixed waits do
</source>
        <translation>  --quick             szybkie programowanie: oczekiwanie kończy się, gdy tylko
                      odpowiedź nadajnika jest pełna i dobra; na każdą inną
                      czeka stałe 1,5 s, 1,5 s lub 2,5 s, więc szybkie
                      programowanie rozstrzyga tak samo jak stałe czekanie
</translation>
    </message>
    <message>
        <source>  --json              one JSON object on standard output, {&quot;schema&quot;: 1,
                      &quot;command&quot;: ...}; its keys are described in json.md in
                      /usr/share/doc/kn330
</source>
        <translation>  --json              jeden obiekt JSON na standardowym wyjściu, {&quot;schema&quot;: 1,
                      &quot;command&quot;: ...}; jego klucze opisuje json.md w
                      /usr/share/doc/kn330
</translation>
    </message>
    <message>
        <source>  -h, --help          this text
</source>
        <translation>  -h, --help          ten tekst
</translation>
    </message>
    <message>
        <source>  -V, --version       the version

</source>
        <translation>  -V, --version       wersja

</translation>
    </message>
    <message>
        <source>Every line on standard error starts with &quot;kn330ctl: &quot;: errors, notes, and the
run&apos;s progress and messages (the window&apos;s Polish texts).

</source>
        <translation>Każdy wiersz na standardowym wyjściu błędów zaczyna się od &quot;kn330ctl: &quot;: błędy,
uwagi oraz postęp i komunikaty programowania (teksty okna).

</translation>
    </message>
    <message>
        <source>Exit status:
  0   done (programmed and verified)
  1   internal error, or output that could not be written (after a run, the
      run&apos;s own status stands instead)
  2   bad input: command line, field or value, settings file, port name,
      access code
  3   port cannot be opened: not connected, busy (the holder named), not a
      serial device, refused, or an adapter that cannot run at 150 baud
  4   no communication, or the connection to the transmitter lost
  5   faulty answer
  6   unsupported transmitter series
  7   wrong access code
  8   echo mismatch
  130 run stopped by SIGINT (Ctrl-C); 143 by SIGTERM: answered and journalled
</source>
        <translation>Kod wyjścia:
  0   gotowe (zaprogramowane i sprawdzone)
  1   błąd wewnętrzny lub wyjście, którego nie dało się zapisać (po
      programowaniu obowiązuje kod samego programowania)
  2   błędne dane: wiersz poleceń, pole lub wartość, plik ustawień, nazwa
      portu, kod dostępu
  3   nie można otworzyć portu: niepodłączony, zajęty (podany, kto go trzyma),
      nie jest urządzeniem szeregowym, odmowa dostępu lub adapter, który nie
      działa z prędkością 150 bodów
  4   brak komunikacji lub utracone połączenie z nadajnikiem
  5   błędna odpowiedź
  6   nieobsługiwana seria nadajnika
  7   zły kod dostępu
  8   niezgodność echa
  130 przerwane sygnałem SIGINT (Ctrl-C); 143 sygnałem SIGTERM: z odpowiedzią
      i wpisem w dzienniku
</translation>
    </message>
    <message>
        <source>no command given (try --help)</source>
        <translation>nie podano polecenia (zobacz --help)</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos; (try --help)</source>
        <translation>nieznane polecenie &apos;%1&apos; (zobacz --help)</translation>
    </message>
    <message>
        <source>%1: missing %2</source>
        <translation>%1: brak %2</translation>
    </message>
    <message>
        <source>%1: unexpected argument &apos;%2&apos;</source>
        <translation>%1: nieoczekiwany argument &apos;%2&apos;</translation>
    </message>
    <message>
        <source>%1 does not take --%2</source>
        <translation>%1 nie przyjmuje --%2</translation>
    </message>
    <message>
        <source>%1 needs --%2</source>
        <translation>%1 wymaga --%2</translation>
    </message>
    <message>
        <source>--%1 given more than once</source>
        <translation>--%1 podano więcej niż raz</translation>
    </message>
    <message>
        <source>series needs --first and --count</source>
        <translation>series wymaga --first i --count</translation>
    </message>
    <message>
        <source>give one of --json, --csv and --export</source>
        <translation>podaj jedno z --json, --csv i --export</translation>
    </message>
    <message>
        <source>give the access code either by --code-file or by --code-stdin, not both</source>
        <translation>podaj kod dostępu przez --code-file albo przez --code-stdin, nie oba</translation>
    </message>
    <message>
        <source>standard input cannot carry both the settings file and the access code; use --code-file or the terminal</source>
        <translation>standardowe wejście nie może nieść jednocześnie pliku ustawień i kodu dostępu; użyj --code-file lub terminala</translation>
    </message>
    <message>
        <source>%1: field %2: %3</source>
        <translation>%1: pole %2: %3</translation>
    </message>
    <message>
        <source>%1: field %2: &quot;%3&quot; cannot be read as a value</source>
        <translation>%1: pole %2: &quot;%3&quot; nie daje się odczytać jako wartość</translation>
    </message>
    <message>
        <source>frequency %1: expected A, B, C or D</source>
        <translation>frequency %1: oczekiwano A, B, C lub D</translation>
    </message>
    <message>
        <source>save -: standard output is a terminal; send it to a file or a pipe</source>
        <translation>save -: standardowe wyjście to terminal; skieruj je do pliku lub potoku</translation>
    </message>
    <message>
        <source>--set %1=%2: settings files do not store this field</source>
        <translation>--set %1=%2: pliki ustawień nie przechowują tego pola</translation>
    </message>
    <message>
        <source>%1: field %2: %3; give --set %2=VALUE, or --as-loaded to send the file as the window loads it</source>
        <translation>%1: pole %2: %3; podaj --set %2=WARTOŚĆ lub --as-loaded, by wysłać plik tak, jak ładuje go okno</translation>
    </message>
    <message>
        <source>%1: field %2: %3; give --set %2=VALUE</source>
        <translation>%1: pole %2: %3; podaj --set %2=WARTOŚĆ</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation>nieznane polecenie &apos;%1&apos;</translation>
    </message>
    <message>
        <source>the field&apos;s mask &quot;%1&quot; has &quot;%2&quot; at position %3</source>
        <translation>maska pola &quot;%1&quot; ma &quot;%2&quot; na pozycji %3</translation>
    </message>
    <message>
        <source>the field&apos;s mask &quot;%1&quot; does not take &quot;%2&quot; at position %3</source>
        <translation>maska pola &quot;%1&quot; nie przyjmuje &quot;%2&quot; na pozycji %3</translation>
    </message>
    <message>
        <source>does not fill the field&apos;s mask &quot;%1&quot;</source>
        <translation>nie wypełnia maski pola &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--set %1: expected NAME=VALUE</source>
        <translation>--set %1: oczekiwano NAZWA=WARTOŚĆ</translation>
    </message>
    <message>
        <source>--set %1=%2: no field %1 in %3 (%4); &quot;kn330ctl show&quot; lists the field names</source>
        <translation>--set %1=%2: brak pola %1 w %3 (%4); nazwy pól podaje &quot;kn330ctl show&quot;</translation>
    </message>
    <message>
        <source>refused by the field&apos;s check: &quot;%1&quot;</source>
        <translation>odrzucone przez kontrolę pola: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>a check box takes 1, 0, true or false</source>
        <translation>pole wyboru przyjmuje 1, 0, true lub false</translation>
    </message>
    <message>
        <source>the group takes 0 or 1, %1 or %2</source>
        <translation>grupa przyjmuje 0 lub 1, %1 lub %2</translation>
    </message>
    <message>
        <source>the group takes 0 or 1</source>
        <translation>grupa przyjmuje 0 lub 1</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>(puste)</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(brak)</translation>
    </message>
    <message>
        <source>not stored in settings files; the panel&apos;s initial value</source>
        <translation>nie zapisywane w plikach ustawień; początkowa wartość panelu</translation>
    </message>
    <message>
        <source>-: standard input and output have no extension to tell the kind; give --format (%1)</source>
        <translation>-: standardowe wejście i wyjście nie mają rozszerzenia, by określić rodzaj; podaj --format (%1)</translation>
    </message>
    <message>
        <source>%1: cannot tell the kind from the extension; give --format (%2)</source>
        <translation>%1: nie można określić rodzaju z rozszerzenia; podaj --format (%2)</translation>
    </message>
    <message>
        <source>--format %1: unknown kind (%2)</source>
        <translation>--format %1: nieznany rodzaj (%2)</translation>
    </message>
    <message>
        <source>%1 is a *.%2 file and %3 a *.%4 file; give --format to read and write both as one kind</source>
        <translation>%1 to plik *.%2, a %3 to plik *.%4; podaj --format, by czytać i zapisywać oba jako jeden rodzaj</translation>
    </message>
    <message>
        <source>--since %1: expected a date as YYYY-MM-DD or YYYY-MM-DDTHH:MM</source>
        <translation>--since %1: oczekiwano daty jako YYYY-MM-DD lub YYYY-MM-DDTHH:MM</translation>
    </message>
    <message>
        <source>--format %1: expected okt, dec, vis, nok, mul or frequency</source>
        <translation>--format %1: oczekiwano okt, dec, vis, nok, mul lub frequency</translation>
    </message>
    <message>
        <source>journal: %1</source>
        <translation>dziennik: %1</translation>
    </message>
    <message>
        <source>internal error: %1</source>
        <translation>błąd wewnętrzny: %1</translation>
    </message>
    <message>
        <source>cannot watch for signals: %1</source>
        <translation>nie można śledzić sygnałów: %1</translation>
    </message>
    <message>
        <source>use an adapter with a Prolific PL2303 or WCH CH340 chip, or a built-in serial port</source>
        <translation>użyj adaptera z układem Prolific PL2303 lub WCH CH340 albo wbudowanego portu szeregowego</translation>
    </message>
    <message>
        <source>environment</source>
        <translation>środowisko</translation>
    </message>
    <message>
        <source>stored</source>
        <translation>zapisane</translation>
    </message>
    <message>
        <source>default</source>
        <translation>domyślne</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>dobry</translation>
    </message>
    <message>
        <source>too-slow</source>
        <translation>za wolny</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>nieznany</translation>
    </message>
    <message>
        <source>driver %1</source>
        <translation>sterownik %1</translation>
    </message>
    <message>
        <source> (%1 baud at the least)</source>
        <translation> (co najmniej %1 bodów)</translation>
    </message>
    <message>
        <source> (the speed is checked when the port opens)</source>
        <translation> (prędkość jest sprawdzana przy otwarciu portu)</translation>
    </message>
    <message>
        <source>, missing</source>
        <translation>, brak</translation>
    </message>
    <message>
        <source>
Serial devices:
</source>
        <translation>
Urządzenia szeregowe:
</translation>
    </message>
    <message>
        <source>  none found
</source>
        <translation>  nie znaleziono żadnego
</translation>
    </message>
    <message>
        <source>--port %1: expected COM1, COM2, COM3 or COM4, a device path or a by-id name</source>
        <translation>--port %1: oczekiwano COM1, COM2, COM3 lub COM4, ścieżki urządzenia lub nazwy by-id</translation>
    </message>
    <message>
        <source>--port %1: no such device in %2 or %3 (not connected?)</source>
        <translation>--port %1: brak takiego urządzenia w %2 ani w %3 (niepodłączone?)</translation>
    </message>
    <message>
        <source>cannot open %1: </source>
        <translation>nie można otworzyć %1: </translation>
    </message>
    <message>
        <source>%1 (driver %2) cannot run at %3 baud (%4 at the least); %5</source>
        <translation>%1 (sterownik %2) nie działa z prędkością %3 bodów (co najmniej %4); %5</translation>
    </message>
    <message>
        <source>the driver set %1 baud instead of %2; %3</source>
        <translation>sterownik ustawił %1 bodów zamiast %2; %3</translation>
    </message>
    <message>
        <source>no such device (not connected?)</source>
        <translation>brak takiego urządzenia (niepodłączone?)</translation>
    </message>
    <message>
        <source>busy, held by %1 (PID %2)</source>
        <translation>zajęty, trzymany przez %1 (PID %2)</translation>
    </message>
    <message>
        <source>busy, held by another program</source>
        <translation>zajęty przez inny program</translation>
    </message>
    <message>
        <source>permission denied (add yourself to the group %1: sudo usermod -aG %1 $USER, then log in again)</source>
        <translation>brak uprawnień (dodaj się do grupy %1: sudo usermod -aG %1 $USER, potem zaloguj się ponownie)</translation>
    </message>
    <message>
        <source>permission denied (only the device&apos;s owner may open it: its permissions are the system administrator&apos;s to change)</source>
        <translation>brak uprawnień (otworzyć urządzenie może tylko jego właściciel: zmiana uprawnień należy do administratora systemu)</translation>
    </message>
    <message>
        <source>not a serial device</source>
        <translation>to nie jest urządzenie szeregowe</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>niepowodzenie</translation>
    </message>
    <message>
        <source>--count %1: expected a whole number from 1 on</source>
        <translation>--count %1: oczekiwano liczby całkowitej od 1 wzwyż</translation>
    </message>
    <message>
        <source>--on-failure %1: expected stop, retry or skip</source>
        <translation>--on-failure %1: oczekiwano stop, retry lub skip</translation>
    </message>
    <message>
        <source>--count: expected a whole number from 1 on</source>
        <translation>--count: oczekiwano liczby całkowitej od 1 wzwyż</translation>
    </message>
    <message>
        <source>--first %1: outside %2&apos;s range %3 to %4</source>
        <translation>--first %1: poza zakresem pola %2, od %3 do %4</translation>
    </message>
    <message>
        <source>--first %1 --count %2: the last number would be beyond %3&apos;s range %4 to %5</source>
        <translation>--first %1 --count %2: ostatni numer wyszedłby poza zakres pola %3, od %4 do %5</translation>
    </message>
    <message>
        <source>%1 %2: refused by the field&apos;s check: &quot;%3&quot;</source>
        <translation>%1 %2: odrzucone przez kontrolę pola: &quot;%3&quot;</translation>
    </message>
    <message>
        <source>series: no terminal to wait on between units (/dev/tty: %1); give --no-wait to go on at once</source>
        <translation>series: brak terminala, by czekać między nadajnikami (/dev/tty: %1); podaj --no-wait, by przechodzić od razu</translation>
    </message>
    <message>
        <source>the programming journal could not be read for numbers programmed before: %1</source>
        <translation>nie można odczytać dziennika programowania, by sprawdzić wcześniej zaprogramowane numery: %1</translation>
    </message>
    <message>
        <source>warning: transmitter %1 was programmed before for this site (%2) on %3, journal entry %4: a likely duplicate</source>
        <translation>uwaga: nadajnik %1 był już programowany dla tego obiektu (%2) dnia %3, wpis dziennika %4: prawdopodobny duplikat</translation>
    </message>
    <message>
        <source>press Enter to program the series all the same; type n and Enter, or Ctrl-C, to stop</source>
        <translation>naciśnij Enter, by mimo to zaprogramować serię; wpisz n i Enter lub naciśnij Ctrl-C, by przerwać</translation>
    </message>
    <message>
        <source>series: not started</source>
        <translation>series: nie rozpoczęto</translation>
    </message>
    <message>
        <source>connect transmitter %1 (%2 of %3) and press Enter; Ctrl-C ends the series</source>
        <translation>podłącz nadajnik %1 (%2 z %3) i naciśnij Enter; Ctrl-C kończy serię</translation>
    </message>
    <message>
        <source>series stopped by %1 before transmitter %2</source>
        <translation>seria przerwana sygnałem %1 przed nadajnikiem %2</translation>
    </message>
    <message>
        <source>series stopped: the terminal is gone</source>
        <translation>seria przerwana: terminal zniknął</translation>
    </message>
    <message>
        <source>transmitter %1 (%2 of %3)</source>
        <translation>nadajnik %1 (%2 z %3)</translation>
    </message>
    <message>
        <source>transmitter %1 is tried again</source>
        <translation>nadajnik %1: ponowna próba</translation>
    </message>
    <message>
        <source>transmitter %1 is skipped</source>
        <translation>nadajnik %1 pominięty</translation>
    </message>
    <message>
        <source>series %1: %2 of %3 programmed</source>
        <translation>seria %1: zaprogramowano %2 z %3</translation>
    </message>
    <message>
        <source>standard input is a terminal; give a settings file, or send one into standard input</source>
        <translation>standardowe wejście to terminal; podaj plik ustawień lub prześlij go na standardowe wejście</translation>
    </message>
    <message>
        <source>cannot read standard input: %1</source>
        <translation>nie można czytać standardowego wejścia: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not fit the field&apos;s mask &quot;%2&quot;; loaded as &quot;%3&quot;</source>
        <translation>&quot;%1&quot; nie pasuje do maski pola &quot;%2&quot;; załadowane jako &quot;%3&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is refused by the field&apos;s check on load, which shows &quot;%2&quot; and clears the field</source>
        <translation>&quot;%1&quot; odrzucone przez kontrolę pola przy ładowaniu, która pokazuje &quot;%2&quot; i czyści pole</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is refused by the field&apos;s check on load, which shows &quot;%2&quot; and puts &quot;%3&quot; in</source>
        <translation>&quot;%1&quot; odrzucone przez kontrolę pola przy ładowaniu, która pokazuje &quot;%2&quot; i wstawia &quot;%3&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; stands as loaded; on leaving the field, its check would show &quot;%2&quot; and clear the field</source>
        <translation>&quot;%1&quot; zostaje tak, jak załadowano; przy opuszczeniu pola jego kontrola pokazałaby &quot;%2&quot; i wyczyściła pole</translation>
    </message>
    <message>
        <source>&quot;%1&quot; stands as loaded; on leaving the field, its check would show &quot;%2&quot; and put &quot;%3&quot; in</source>
        <translation>&quot;%1&quot; zostaje tak, jak załadowano; przy opuszczeniu pola jego kontrola pokazałaby &quot;%2&quot; i wstawiła &quot;%3&quot;</translation>
    </message>
    <message>
        <source>standard output: %1</source>
        <translation>standardowe wyjście: %1</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>Nie ma takiego pliku ani katalogu</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Brak dostępu</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Jest katalogiem</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>Nie jest katalogiem</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>System plików tylko do odczytu</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>Brak miejsca na urządzeniu</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Nazwa pliku jest za długa</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>Urządzenie lub zasoby zajęte</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n bytes, longer than one %2 settings record (%3); the first record is used, as the window loads it</source>
        <translation>
            <numerusform>%1: %n bajt, więcej niż jeden rekord ustawień %2 (%3); użyty jest pierwszy rekord, tak jak ładuje go okno</numerusform>
            <numerusform>%1: %n bajty, więcej niż jeden rekord ustawień %2 (%3); użyty jest pierwszy rekord, tak jak ładuje go okno</numerusform>
            <numerusform>%1: %n bajtów, więcej niż jeden rekord ustawień %2 (%3); użyty jest pierwszy rekord, tak jak ładuje go okno</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>longer than the field&apos;s mask &quot;%1&quot; allows (%n characters)</source>
        <translation>
            <numerusform>dłuższe, niż pozwala maska pola &quot;%1&quot; (%n znak)</numerusform>
            <numerusform>dłuższe, niż pozwala maska pola &quot;%1&quot; (%n znaki)</numerusform>
            <numerusform>dłuższe, niż pozwala maska pola &quot;%1&quot; (%n znaków)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>--first %1: expected a transmitter number of %n digits at most, octal (0 to 7)</source>
        <translation>
            <numerusform>--first %1: oczekiwano numeru nadajnika o najwyżej %n cyfrze, ósemkowej (0 do 7)</numerusform>
            <numerusform>--first %1: oczekiwano numeru nadajnika o najwyżej %n cyfrach, ósemkowych (0 do 7)</numerusform>
            <numerusform>--first %1: oczekiwano numeru nadajnika o najwyżej %n cyfrach, ósemkowych (0 do 7)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>--first %1: expected a transmitter number of %n digits at most</source>
        <translation>
            <numerusform>--first %1: oczekiwano numeru nadajnika o najwyżej %n cyfrze</numerusform>
            <numerusform>--first %1: oczekiwano numeru nadajnika o najwyżej %n cyfrach</numerusform>
            <numerusform>--first %1: oczekiwano numeru nadajnika o najwyżej %n cyfrach</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>series %1: %n transmitters from %2</source>
        <translation>
            <numerusform>seria %1: %n nadajnik od %2</numerusform>
            <numerusform>seria %1: %n nadajniki od %2</numerusform>
            <numerusform>seria %1: %n nadajników od %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: %n bytes, but a %2 settings file (*.%3) has %4</source>
        <translation>
            <numerusform>%1: %n bajt, a plik ustawień %2 (*.%3) ma %4</numerusform>
            <numerusform>%1: %n bajty, a plik ustawień %2 (*.%3) ma %4</numerusform>
            <numerusform>%1: %n bajtów, a plik ustawień %2 (*.%3) ma %4</numerusform>
        </translation>
    </message>
    <message>
        <source>No such device or address</source>
        <translation>Nie ma takiego urządzenia ani adresu</translation>
    </message>
    <message>
        <source>No such device</source>
        <translation>Nie ma takiego urządzenia</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Błąd wejścia/wyjścia</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>Operacja niedozwolona</translation>
    </message>
    <message>
        <source>Inappropriate ioctl for device</source>
        <translation>Nieodpowiednia operacja ioctl dla urządzenia</translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>Plik istnieje</translation>
    </message>
</context>
</TS>
