// Every command and every event, through the real bridge of the main window, as the web application meets them.
// A command runs for real where that is cheap, and otherwise with arguments that make it refuse with its own text.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { writeDemoSet } from "../../sandbox/tour/demo-set.mjs";
import { sandboxTest, until } from "./support.mjs";

const NAMES = readFileSync(new URL("../../src/commands/names.h", import.meta.url), "utf8");
const COMMANDS = [...NAMES.matchAll(/^ {4}"(\w+)",$/gm)].map(([, name]) => name);
const EVENTS = ["collab://status", "collab://progress", "collab://error", "collab://live", "collab://live-session"];
const SET_DIALOG = /^Choose an Ableton Live set$/;

// A record's keys come in an order of its own, and the keys of any other object that a command answers in byte order.
const RECORD_KEYS = {
  desktop_info: "platform version computerName mount mountError location defaultLocation autostart crashReports"
    .concat(" hasToken deviceId commands"),
  live_script_status: "installed installedVersion bundledVersion connected connectedVersion userLibrary oldTestScript",
  collab_live: "connected scriptVersion liveVersion setPath savedAt loadedAt starting",
  autosave_status: "on accessibility liveEvery",
  set_autosave: "on accessibility liveEvery",
  access_status: "needed granted",
  access_ask: "needed granted",
  choose_location: "kind letters",
};
// The live-work view passes on much of what Live's script reports, and the installer's answer has no order.
const UNORDERED = ["collab_live_session", "install_live_script"];

function assertKeyOrder(name, answer) {
  if (answer === null || UNORDERED.includes(name)) return;
  const keys = Object.keys(answer);
  const inByteOrder = () => [...keys].sort((a, b) => Buffer.compare(Buffer.from(a), Buffer.from(b)));
  const expected = RECORD_KEYS[name]?.split(" ") ?? inByteOrder();
  assert.deepEqual(keys, expected, `the keys of the answer of ${name}`);
}

/** Every command that a test below has invoked. */
const invoked = new Set();

/** The web application's side of the bridge on one computer: commands, and what its listeners have heard. */
class Page {
  constructor(computer) {
    this.computer = computer;
    this.view = computer.view;
  }

  /** Listens to every event from now on, as the web application does. */
  listen() {
    return this.view.evaluate(async (events) => {
      window.heard = [];
      for (const name of events) await tessolarDesktop.event.listen(name, (delivery) => heard.push(delivery));
    }, EVENTS);
  }

  /** Runs a command, and gives its answer. A refusal fails the test. */
  async answer(name, args) {
    invoked.add(name);
    const answer = await this.view.invoke(name, args);
    assertKeyOrder(name, answer);
    return answer;
  }

  /** Runs a command that is expected to refuse, with exactly this text. */
  refuses(name, args, text) {
    invoked.add(name);
    return assert.rejects(this.view.invoke(name, args), { message: text }, `${name} ${JSON.stringify(args)}`);
  }

  /** The payloads of an event heard so far, from the `from`th delivery on. */
  async heard(event, from = 0) {
    const all = await this.view.evaluate(() => heard);
    return all.slice(from).filter((delivery) => delivery.event === event).map(({ payload }) => payload);
  }

  deliveries() {
    return this.view.evaluate(() => heard.length);
  }

  /** Waits until a payload of `event` satisfies `matches`, and gives it. */
  async hears(event, matches = () => true, from = 0) {
    try {
      return await until(`the event ${event}`, async () => (await this.heard(event, from)).find(matches));
    } catch (error) {
      throw new Error(`${error.message} Heard ${JSON.stringify(await this.heard(event, from))}`);
    }
  }
}

/** Signs in through the setup page, installs Live's script, and makes a project of the demo set, open in Live. */
async function startWithProject(ana) {
  await ana.launch();
  await ana.signIn();
  const page = new Page(ana);
  await page.listen();
  assert.deepEqual(await page.answer("install_live_script", {}), { installed: true });
  const { projectId } = await page.answer("collab_create", { setPath: writeDemoSet(ana), name: "Night Drive" });
  await waitForLive(page, "Night Drive.als");
  return { page, projectId };
}

/** Waits until Live's script is connected with the set of this file name loaded. */
function waitForLive(page, setName) {
  return until(`Live to show ${setName}`, async () => {
    const live = await page.answer("collab_live");
    return live.connected && live.setPath?.endsWith(`/${setName}`) && live;
  });
}

/** Gives the answer of a command that has Live load a set, once Live has loaded one. An edit before that is lost. */
async function loading(page, name, args) {
  const { loadedAt } = await page.answer("collab_live");
  const answer = await page.answer(name, args);
  await until("Live to load the set", async () => (await page.answer("collab_live")).loadedAt !== loadedAt);
  return answer;
}

/** Adds a line in Live and saves, and waits until that save is a draft on the service. */
async function editAndKeep(page, projectId, track, line) {
  const draft = async () => (await page.answer("collab_local", { projectId })).state.lastDraftId;
  const before = await draft();
  await page.computer.live.edit(track, line);
  await until("the save to become a draft", async () => {
    const errors = await page.heard("collab://error");
    if (errors.length) throw new Error(`The save was refused: ${JSON.stringify(errors)}`);
    return ![before, null].includes(await draft());
  });
}

async function checkDesktopCommands(sandbox, page) {
  const { computer } = page;
  const info = await page.answer("desktop_info");
  assert.deepEqual(info.commands, COMMANDS);
  assert.equal(COMMANDS.length, 44);
  assert.deepEqual(
    [info.platform, info.computerName, info.mount, info.mountError, info.defaultLocation, info.hasToken],
    ["windows", "Ana's computer", "unmounted", null, "P:", true],
  );

  // A second device sign-in, as the web application would obtain it, replaces the first.
  const { email, token, deviceId } = await sandbox.service.ask("POST", "/web/sign-in", { email: computer.email });
  assert.equal(await page.answer("save_device_token", { email, token, id: deviceId }), null);
  assert.equal((await page.answer("desktop_info")).deviceId, deviceId);
  const refusals = [
    [{ email: "ana:b@example.com", token, id: deviceId }, "The email for this computer is not valid."],
    [{ email, token: `${token} `, id: deviceId }, "The device token is not valid."],
    [{ email, token, id: "no/such" }, "The device id for this computer is not valid."],
  ];
  for (const [args, text] of refusals) await page.refuses("save_device_token", args, text);

  const { kind, letters } = await page.answer("choose_location");
  assert.equal(kind, "letters");
  assert.equal(letters[0], "P", "the usual letter comes first");
  assert.ok(letters.every((letter) => /^[D-Z]$/.test(letter)), letters.join());
  await page.refuses("mount", { location: "q" }, "Q is not a valid location.");
  assert.equal(await page.answer("dismount"), null);
  const openedBefore = computer.opened().length;
  assert.equal(await page.answer("open_folder"), null);
  assert.equal(computer.opened().length, openedBefore, "a drive that is not mounted is not opened");

  assert.equal(await page.answer("set_autostart", { on: false }), null);
  assert.equal(await page.answer("set_crash_reports", { on: false }), null);
  const changed = await page.answer("desktop_info");
  assert.deepEqual([changed.autostart, changed.crashReports], [false, false]);

  const nothingAsked = { needed: false, granted: true };
  assert.deepEqual(await page.answer("access_status"), nothingAsked);
  assert.deepEqual(await page.answer("access_ask"), nothingAsked);
  assert.equal(await page.answer("check_for_updates"), null);
  assert.deepEqual(await page.answer("set_panel_mode", { on: true }), {});
  assert.deepEqual(await page.answer("set_panel_mode", { on: false }), {});

  assert.deepEqual(await page.answer("autosave_status"), { on: false, accessibility: null, liveEvery: 60 });
  assert.deepEqual(await page.answer("set_autosave", { on: true }), { on: true, accessibility: null, liveEvery: 60 });
  assert.equal((await page.answer("autosave_status")).on, true);
  await page.answer("set_autosave", { on: false });
}

async function checkScriptCommands(page) {
  const { home } = page.computer;
  const before = await page.answer("live_script_status");
  assert.deepEqual(
    [before.installed, before.installedVersion, before.connected, before.userLibrary],
    [false, null, false, join(home, "Documents/Ableton/User Library")],
  );
  assert.deepEqual((await page.answer("collab_live")).connected, false);

  assert.deepEqual(await page.answer("install_live_script", {}), { installed: true });
  assert.ok(existsSync(join(before.userLibrary, "Remote Scripts/Tessolar")));
  const after = await page.answer("live_script_status");
  assert.deepEqual([after.installed, after.installedVersion], [true, before.bundledVersion]);
  return before.bundledVersion;
}

/** Chooses the demo set in the real file dialog, and makes a project of it. */
async function createProject(page) {
  const { computer } = page;
  const set = writeDemoSet(computer);
  await page.view.evaluate(() => void (window.chosen = tessolarDesktop.core.invoke("collab_choose_set")));
  invoked.add("collab_choose_set");
  await computer.desktop.choosePath(SET_DIALOG, set);
  assert.deepEqual(await page.view.evaluate(() => window.chosen), { path: set });

  const created = await page.answer("collab_create", { setPath: set, name: "Night Drive" });
  const folder = join(computer.home, "Music/Tessolar/Projects/Night Drive");
  assert.deepEqual(
    { ...created, projectId: undefined },
    {
      folder,
      message: "Your project now lives in Music › Tessolar › Projects › Night Drive. Work in this copy.",
      missing: [],
      projectId: undefined,
    },
  );
  const { projectId } = created;
  const { state } = await page.answer("collab_local", { projectId });
  assert.deepEqual(
    [state.projectId, state.baseNumber, state.role, state.setName],
    [projectId, 1, "owner", "Night Drive.als"],
  );
  assert.equal(await page.answer("collab_local", { projectId: "no-such-project" }), null);
  await page.refuses("collab_local", { projectId: "no such project" }, "That id is not valid.");
  return { projectId, folder };
}

async function checkMergeAndVersionCommands(page, projectId) {
  assert.deepEqual(await loading(page, "collab_open", { projectId }), { blockers: [], opened: true, warnings: [] });
  assert.deepEqual(await page.answer("collab_get_changes", { projectId }), { upToDate: true });
  await page.refuses(
    "collab_resolve",
    { projectId, mergeId: "m1", choices: {} },
    "These changes are no longer waiting for answers. Get changes again.",
  );
  await page.refuses("collab_undo_merge", { projectId }, "There is no earlier set to go back to.");

  await editAndKeep(page, projectId, "Bass", "clip run");
  const from = await page.deliveries();
  const shared = await page.answer("collab_share", { projectId, note: "A bass run" });
  assert.deepEqual({ ...shared, versionId: undefined }, { fromOwner: [], number: 2, versionId: undefined });
  const progress = await page.heard("collab://progress", from);
  assert.ok(progress.some(({ step }) => step === "saving"), JSON.stringify(progress));
  for (const { projectId: id, done, total } of progress) {
    assert.deepEqual([id, typeof done, typeof total], [projectId, "number", "number"]);
  }
  assert.deepEqual(await page.answer("collab_save_version", { projectId, note: "Once more" }), {
    message: "There are no changes to share.",
    nothingToShare: true,
  });
  await page.refuses("collab_send_for_review", { projectId }, "There are no changes to send.");
  return shared;
}

async function checkReviewCommands(page, projectId) {
  await page.refuses("collab_review_accept", { projectId, reviewId: "r1" }, "Listen to the changes first.");
  await editAndKeep(page, projectId, "Lead", "clip hook");
  const { reviewId } = await page.answer("collab_send_for_review", { projectId, note: "A hook" });
  assert.match(reviewId, /^[\w-]+$/);

  const preview = await loading(page, "collab_review_open", { projectId, reviewId });
  assert.deepEqual(preview, { author: "Ana", lines: ["Ana changed Lead."], opened: true });
  const accepted = await page.answer("collab_review_accept", { projectId, reviewId, note: "A hook" });
  assert.deepEqual(Object.keys(accepted), ["number", "versionId"]);
  assert.equal(accepted.number, 3);
  assert.deepEqual(await page.answer("collab_review_close", { projectId, reviewId }), {});
  await page.refuses("collab_review_open", { projectId, reviewId }, "This review is no longer open.");
}

async function checkProjectCommands(page, projectId, firstVersionId) {
  const version = { projectId, versionId: firstVersionId };
  assert.deepEqual(await loading(page, "collab_open_version", version), { opened: true });
  await until("Live to show the read-only copy", async () => {
    return (await page.answer("collab_live")).setPath?.includes("/Read-only/");
  });
  assert.deepEqual(await loading(page, "collab_open_my_set", { projectId }), {});
  await until("Live to show the project's own set", async () => {
    const { setPath } = await page.answer("collab_live");
    return setPath?.endsWith("/Projects/Night Drive/Night Drive.als");
  });

  assert.deepEqual(await page.answer("collab_kept_list", { projectId }), { copies: [], more: 0 });
  const stamp = "20261229T000000.000Z";
  await page.refuses("collab_kept_open", { projectId, id: stamp }, "That copy is no longer on this computer.");
  await page.refuses("collab_kept_open", { projectId, id: "../Night Drive" }, "That copy is not valid.");
  const elsewhere = { projectId: "no-such-project", id: stamp };
  await page.refuses("collab_kept_open", elsewhere, "This project is not on this computer.");

  const checked = await page.answer("collab_live_check");
  assert.equal(checked.ok, true, JSON.stringify(checked));
  assert.deepEqual(
    checked.checks.map(({ name, ok }) => [name, ok]),
    [
      ["set", true],
      ["tracks", true],
    ],
  );
}

sandboxTest("the desktop, script, project, merge, version and review commands answer the web application", async ({
  sandbox,
  ana,
}) => {
  await ana.launch();
  await ana.signIn();
  const page = new Page(ana);
  await page.listen();

  await checkDesktopCommands(sandbox, page);
  const scriptVersion = await checkScriptCommands(page);
  const { projectId, folder } = await createProject(page);

  const live = await page.hears("collab://live", ({ connected }) => connected);
  assert.deepEqual([live.scriptVersion, live.liveVersion], [scriptVersion, "12.1.5"]);
  assert.equal(live.setPath, join(folder, "Night Drive.als"));
  await waitForLive(page, "Night Drive.als");

  const web = await page.view.evaluate(async (id) => (await fetch(`/web/projects/${id}`)).json(), projectId);
  const shared = await checkMergeAndVersionCommands(page, projectId);
  await checkReviewCommands(page, projectId);
  await checkProjectCommands(page, projectId, web.versions[0].id);

  // A save under another name inside the project folder is not shared, and the page is told why.
  await ana.live.do("save", { path: join(folder, "Other.als") });
  assert.deepEqual(await page.hears("collab://error"), {
    code: "other_set",
    message: "Tessolar keeps track of Night Drive.als in this project. Changes saved in Other.als are not shared.",
    projectId,
  });

  // The status poll tells of the accepted review's version, which this computer has yet to get.
  const status = await page.hears("collab://status", (payload) => payload.status.head?.number === 3);
  const { status: service, ...local } = status;
  assert.deepEqual(
    [local.projectId, local.behind, local.baseNumber, local.baseVersionId, service.id, service.head.note],
    [projectId, true, 2, shared.versionId, projectId, "A hook"],
  );

  assert.equal(await page.answer("sign_out_device"), null);
  assert.equal((await page.answer("desktop_info")).hasToken, false);
});

sandboxTest("the live-work and sound commands answer the web application, and the session is told", async ({ ana }) => {
  const { page, projectId } = await startWithProject(ana);
  const bad = { projectId: "x".repeat(65) };
  for (const name of ["collab_live_session", "collab_live_join", "collab_live_leave", "collab_live_follow"]) {
    await page.refuses(name, bad, "That id is not valid.");
  }
  assert.equal(await page.answer("collab_live_session", { projectId }), null);
  await page.refuses("collab_live_follow", { projectId }, "You are not in live work.");
  await page.refuses("collab_sound_share", { projectId, track: "Lead" }, "Start live work first.");

  const from = await page.deliveries();
  const joined = await page.answer("collab_live_join", { projectId });
  assert.deepEqual(joined, { copy: null, joined: true, peers: [], switched: null });
  const told = await page.hears("collab://live-session", ({ state }) => state === "live", from);
  assert.equal(told.projectId, projectId);
  assert.equal(told.role, "owner", JSON.stringify(told));
  assert.ok(Array.isArray(told.peers) && Array.isArray(told.activity), JSON.stringify(told));
  const session = () => page.answer("collab_live_session", { projectId });
  const { me, ...view } = await session();
  assert.deepEqual([view.projectId, view.state, me.name], [projectId, "live", "Ana"]);

  assert.deepEqual(await page.answer("collab_live_follow", { projectId, peer: null }), {});
  assert.deepEqual(await page.answer("collab_live_pointers", { on: false }), {});
  const settings = JSON.parse(readFileSync(join(ana.home, ".config/com.tessolar.desktop/settings.json"), "utf8"));
  assert.deepEqual([settings.live_pointers, (await session()).pointers], [false, false]);

  // Sharing freezes the track in Live to render it, and unfreezes it again.
  const lead = async () => (await session()).sounds.find(({ name }) => name === "Lead");
  assert.deepEqual(await page.answer("collab_sound_share", { projectId, track: "Lead" }), {});
  const shared = await lead();
  assert.deepEqual([shared.mine, shared.from, shared.files.map(({ ext }) => ext)], [true, me.peer, ["wav"]]);
  assert.equal((await ana.live.do("state")).tracks.find(({ name }) => name === "Lead").frozen, false);
  assert.deepEqual(await page.answer("collab_sound_use", { projectId, track: "Lead", on: false }), {});
  assert.deepEqual(await page.answer("collab_sound_stop", { projectId, track: "Lead" }), {});
  const stopped = await lead();
  assert.deepEqual([stopped.mine, stopped.from, stopped.files], [false, null, []]);

  assert.deepEqual(await page.answer("collab_live_leave", { projectId }), {});
  assert.equal(await page.answer("collab_live_session", { projectId }), null);
});

test("the tests above invoke every command", () => {
  assert.deepEqual(COMMANDS.filter((name) => !invoked.has(name)), []);
});
