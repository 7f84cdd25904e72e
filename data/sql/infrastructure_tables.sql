-- The production infrastructure: cells, the wrenches placed in them, process steps and assembly slots.
-- The program reads and writes these tables but never creates them, and its schema digest leaves them
-- out; this script adds whichever of them a database lacks and leaves existing ones alone.
-- No FOREIGN KEY clauses: a wrench or a process step must stay deletable while steps or slots still
-- name it, so foreign keys stay off as well. The program's query layer may run this text as one
-- statement: it holds no question mark, not even in a comment.
CREATE TABLE IF NOT EXISTS p_infr_cell (
  id   INTEGER PRIMARY KEY,
  name TEXT    NOT NULL);
CREATE TABLE IF NOT EXISTS p_infr_wrench (
  id      INTEGER PRIMARY KEY,
  wrench  TEXT    NOT NULL,
  serno   INTEGER NOT NULL,  -- integer affinity: changing a wrench binds the trimmed text
  cell_id INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS p_infr_process_step (
  id     INTEGER PRIMARY KEY,
  step   TEXT    NOT NULL,
  seq_id INTEGER NOT NULL,
  inf_id INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS p_infr_slot (
  id           INTEGER PRIMARY KEY,
  proc_id      INTEGER,
  serno        INTEGER NOT NULL,
  op_ident     TEXT,
  terminal     TEXT,
  state        INTEGER,
  serialnumber TEXT,
  ordernumber  TEXT,
  started      TEXT    NOT NULL DEFAULT (datetime('now','localtime')),  -- local like finished, not UTC
  finished     TEXT);
