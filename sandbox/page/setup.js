import { act } from "./actions.js";
import { h, hint, input, valueOf } from "./elements.js";
import { invoke, service } from "./outside.js";
import { go } from "./router.js";

async function signIn() {
  const { email, name, token, deviceId } = await service("/sign-in", {
    email: valueOf("email"),
    name: valueOf("name"),
  });
  await invoke("save_device_token", { email, token, id: deviceId });
  await go("/app");
  return `Welcome, ${name}. This computer is signed in.`;
}

export function setupView() {
  const submit = (event) => {
    event.preventDefault();
    act(signIn);
  };
  return h(
    "form.welcome.card",
    { onsubmit: submit },
    h("h1", "Set up this computer"),
    hint("The sandbox has no passwords: a new address makes a new account."),
    h("label.field", "Name", input("name", "Ana")),
    h(
      "label.field",
      "E-mail address",
      Object.assign(input("email", "ana@example.com"), { type: "email", required: true }),
    ),
    h("button.primary", "Sign in"),
  );
}
