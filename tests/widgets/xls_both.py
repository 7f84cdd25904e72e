#!/usr/bin/python3
# xls_both.py FILE.xls N M -- both witnesses of a large workbook from one read of it: the record
# walker's view with N cells (xls_records.py), a line '-- xlrd', then xlrd's with M cells
# (xls_cells.py). The two parse side by side, the walker in a child of this process.
import contextlib, io, os, sys, tempfile, traceback
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xls_cells, xls_records
sys.stdout.reconfigure(encoding='utf-8')
data = open(sys.argv[1], 'rb').read()
walked = tempfile.TemporaryFile()
pid = os.fork()
if pid == 0:
    status = 1
    try:
        with open(walked.fileno(), 'w', encoding='utf-8', closefd=False) as out, contextlib.redirect_stdout(out):
            xls_records.walk(data, int(sys.argv[2]))
        status = 0
    except BaseException:
        traceback.print_exc()
    finally:
        os._exit(status)
cells = io.StringIO()
with contextlib.redirect_stdout(cells):
    xls_cells.show(data, int(sys.argv[3]))
_, status = os.waitpid(pid, 0)
walked.seek(0)
sys.stdout.write(walked.read().decode('utf-8') + '-- xlrd\n' + cells.getvalue())
sys.exit(0 if status == 0 else 'the record walker failed')
